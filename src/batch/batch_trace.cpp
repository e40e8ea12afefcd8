/*
 * Writes a run of the machine as text: trace_machine sends the header, then lets run_machine drive
 * a TraceObserver. Its before_step keeps the address and word, and after_step joins them with A,
 * the source line and the input or output text. Those two kept values are the only link between
 * the calls, so before_step must come first in each step.
 */
#include "batch/batch_trace.h"

#include "batch/batch_report.h"

namespace breko {

namespace {

constexpr std::size_t kStepWidth = 7;   // 1000000, the default limit
constexpr std::size_t kValueWidth = 6;  // -32768
constexpr std::size_t kLineNumberWidth = 5;  // "linie"; a text has at most 9999 lines

// What the instruction of `r` read or wrote, as its trace line tells it.
std::string io_text(const StepResult& r, const MachineState& m, std::optional<RunEnd> end) {
  // Read whatever the effect is, so operand must be a valid cell index even for an instruction
  // without input or output.
  const std::int32_t cell = m.cells[static_cast<std::size_t>(r.operand)];
  switch (r.effect) {
    case Effect::kInput:
      // The failed endings are tested first, because the cell then holds no number read by this
      // step.
      if (end == RunEnd::kEmptyLine) return "IND tom linie";
      if (end == RunEnd::kInputEnded) return "IND slut på input";
      if (end == RunEnd::kInputFailed) return "IND fejl under læsning";
      return "IND " + std::to_string(cell);
    case Effect::kOutput:
      return "UD " + std::to_string(cell);
    case Effect::kDivisionByZero:
      return std::string(kDivisionByZeroLine);
    default:
      return {};
  }
}

}  // namespace

// From P through "ordre" the header takes 22 columns (3 + 1 + 6 + 12); image_fields must fill as
// many in trace_line, or A no longer stands under its heading.
std::string trace_header() {
  std::string s;
  append_right_aligned(s, "nr", kStepWidth);
  s += "  ";
  append_right_aligned(s, "linie", kLineNumberWidth);
  s += "  ";
  append_right_aligned(s, "P", 3);
  s += ' ';
  append_right_aligned(s, "ord", kValueWidth);
  s += "  ordre     ";
  append_right_aligned(s, "A", kValueWidth);
  s += "  IND/UD";
  return s;
}

std::string trace_line(std::uint64_t step, std::optional<int> line, int address,
                       std::int32_t word, std::int32_t a, std::string_view io) {
  std::string s;
  append_right_aligned(s, std::to_string(step), kStepWidth);
  s += "  ";
  append_right_aligned(s, line ? std::to_string(*line + 1) : "", kLineNumberWidth);
  s += "  ";
  s += image_fields(address, word);
  append_right_aligned(s, std::to_string(a), kValueWidth);
  if (!io.empty()) {
    s += "  ";
    s += io;
  }
  return s;
}

namespace {

// A line for every step: where it was fetched from and its word, noted before it, then A and
// its input or output after it.
class TraceObserver final : public RunObserver {
 public:
  TraceObserver(TraceSink& sink, const LineMap& lines) : sink_(sink), lines_(lines) {}
  std::optional<RunEnd> before_step(MachineState& m, std::uint64_t) {
    // Copied now because the step moves P, and an IND may overwrite the very cell it was fetched
    // from.
    address_ = m.P;
    word_ = m.cells[static_cast<std::size_t>(address_)];
    return std::nullopt;
  }
  std::optional<RunEnd> after_step(const StepResult& r, MachineState& m, std::uint64_t steps,
                                   std::optional<RunEnd> end) {
    // A lost line outranks the step's own ending; otherwise end is passed on unchanged.
    if (!sink_.line(trace_line(steps, lines_.word_line(address_), address_, word_, m.A,
                               io_text(r, m, end))))
      return RunEnd::kTraceFailed;
    return end;
  }

 private:
  TraceSink& sink_;
  const LineMap& lines_;
  int address_ = 0;
  std::int32_t word_ = 0;
};

}  // namespace

RunReport trace_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps, TraceSink& sink,
                        const LineMap& lines) {
  if (!sink.line(trace_header())) return {RunEnd::kTraceFailed, 0};
  TraceObserver trace(sink, lines);
  return run_machine(m, io, max_steps, trace);
}

}  // namespace breko
