#include "batch/batch_run.h"

#include <array>
#include <charconv>
#include <ostream>

#include "batch/batch.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

IndRead StreamIo::input() {
  // As a tied stream would: what UD wrote is out before the program waits for a line, so a
  // pupil at the terminal sees it.
  out_.flush();
  return in_.line(next_line_++);
}

bool StreamIo::output(std::int32_t value) {
  // The number and its line end in one write, without the stream's formatting.
  std::array<char, 16> text{};
  char* const end = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr;
  *end = '\n';
  out_.write(text.data(), end + 1 - text.data());
  return !out_.fail();
}

bool StreamIo::output_division_by_zero() {
  out_ << kDivisionByZeroLine << '\n';
  return !out_.fail();
}

int exit_status(RunEnd end) {
  switch (end) {
    case RunEnd::kStop:
      return batch_status::kStopped;
    case RunEnd::kDivisionByZero:
      return batch_status::kDivisionByZero;
    case RunEnd::kInputEnded:
    case RunEnd::kEmptyLine:
      return batch_status::kInputEnded;
    case RunEnd::kInputFailed:
    case RunEnd::kOutputFailed:
    case RunEnd::kTraceFailed:
      return batch_status::kNoFile;
    case RunEnd::kStepLimit:
    case RunEnd::kBrokenOff:  // nothing stops a run of batch mode between its steps
      break;
  }
  return batch_status::kStepLimit;
}

std::string run_summary(const RunReport& report, const MachineState& m, std::uint64_t max_steps) {
  std::string s;
  switch (report.end) {
    case RunEnd::kStop:
      s = "Maskinkodeprogram afsluttet (STOP)";
      break;
    case RunEnd::kDivisionByZero:
      s = "Maskinkodeprogram afsluttet (";
      s += kDivisionByZeroLine;
      s += ")";
      break;
    case RunEnd::kInputEnded:
      s = "Maskinkodeprogram afbrudt (slut på input under IND)"_cp;
      break;
    case RunEnd::kEmptyLine:
      s = "Maskinkodeprogram afbrudt (tom linie under IND)";
      break;
    case RunEnd::kInputFailed:
      s = "Maskinkodeprogram afbrudt (fejl under læsning af input under IND)"_cp;
      break;
    case RunEnd::kOutputFailed:
      s = "Maskinkodeprogram afbrudt (fejl under skrivning af UD)";
      break;
    case RunEnd::kTraceFailed:
      s = "Maskinkodeprogram afbrudt (fejl under skrivning af sporet)";
      break;
    case RunEnd::kStepLimit:
      s = "Maskinkodeprogram afbrudt (grænsen på "_cp;
      s += std::to_string(max_steps);
      s += " ordrer er nået)"_cp;
      break;
    case RunEnd::kBrokenOff:
      s = "Maskinkodeprogram afbrudt";
      break;
  }
  s += ": A = " + std::to_string(m.A) + ", P = " + std::to_string(m.P);
  s += ", udførte ordrer: "_cp;
  s += std::to_string(report.steps);
  return s;
}

}  // namespace breko
