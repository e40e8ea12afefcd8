/*
 * Runs a machine program on streams and words its outcome. execute_step does the work inside the
 * machine and returns an effect; run_machine carries out the input or output that the effect calls
 * for, or ends the run. The RunReport it returns is then turned into a process status by
 * exit_status and into a line of text by run_summary.
 */
#include "app/batch_run.h"

#include <istream>
#include <ostream>

#include "app/batch.h"
#include "core/number_text.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

std::optional<std::int32_t> ind_line_value(std::string_view line) {
  // A CR stays behind when the input has CR LF line ends.
  constexpr std::string_view kBlanks = " \t\r";
  // Blanks are trimmed before the cut to the field's length, so leading blanks use up none of its
  // characters.
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(kBlanks);
  // The field takes no more characters than it holds; what comes after them is never typed.
  const std::string_view typed = line.substr(first, last - first + 1).substr(0, kNumberFieldLength);
  return stored_value(read_number_text(typed));
}

// With max_steps 0 nothing is executed and the report is kStepLimit.
RunReport run_machine(MachineState& m, std::istream& in, std::ostream& out,
                      std::uint64_t max_steps) {
  std::string line;
  for (std::uint64_t steps = 0; steps < max_steps;) {
    ++steps;
    const StepResult r = execute_step(m);
    // Bound for every effect, even those that leave the cell alone, so r.operand must be a valid
    // cell index each time.
    std::int32_t& cell = m.cells[static_cast<std::size_t>(r.operand)];
    switch (r.effect) {
      case Effect::kStop:
        return {RunEnd::kStop, steps};
      case Effect::kDivisionByZero:
        out << kDivisionByZeroLine << '\n';
        return {RunEnd::kDivisionByZero, steps};
      case Effect::kOutput:
        out << cell << '\n';
        break;
      case Effect::kInput: {
        // As on the screen, a cancelled IND leaves 0 in its cell.
        cell = 0;
        // getline fails only when nothing at all is left: a last line without a line end is still
        // read, and an empty line goes on to the test below.
        if (!std::getline(in, line)) return {RunEnd::kInputEnded, steps};
        const std::optional<std::int32_t> value = ind_line_value(line);
        if (!value) return {RunEnd::kEmptyLine, steps};
        cell = *value;
        break;
      }
      // These ask nothing of the streams, so the loop goes straight on to the next instruction.
      case Effect::kRegisterA:
      case Effect::kCellWritten:
      case Effect::kJump:
      case Effect::kNothing:
        break;
    }
  }
  return {RunEnd::kStepLimit, max_steps};
}

// Both ways IND can fail to get a number share one status; only run_summary tells them apart.
int exit_status(RunEnd end) {
  switch (end) {
    case RunEnd::kStop:
      return batch_status::kStopped;
    case RunEnd::kDivisionByZero:
      return batch_status::kDivisionByZero;
    case RunEnd::kInputEnded:
    case RunEnd::kEmptyLine:
      return batch_status::kInputEnded;
    case RunEnd::kStepLimit:
      break;
  }
  return batch_status::kStepLimit;
}

// A and P are read from m now, so call this before the machine is reset or run again.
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
      // Literals with letters outside ASCII need _cp; the plain ones and the digits are the same
      // bytes in CP865.
      s = "Maskinkodeprogram afbrudt (slut på input under IND)"_cp;
      break;
    case RunEnd::kEmptyLine:
      s = "Maskinkodeprogram afbrudt (tom linie under IND)";
      break;
    case RunEnd::kStepLimit:
      s = "Maskinkodeprogram afbrudt (grænsen på "_cp;
      s += std::to_string(max_steps);
      s += " ordrer er nået)"_cp;
      break;
  }
  s += ": A = " + std::to_string(m.A) + ", P = " + std::to_string(m.P);
  s += ", udførte ordrer: "_cp;
  s += std::to_string(report.steps);
  return s;
}

}  // namespace breko
