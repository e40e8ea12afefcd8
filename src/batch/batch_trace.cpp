#include "batch/batch_trace.h"

#include "batch/batch_report.h"

namespace breko {

namespace {

constexpr std::size_t kStepWidth = 7;   // 1000000, the default limit
constexpr std::size_t kValueWidth = 6;  // -32768

// What the instruction of `r` read or wrote, as its trace line tells it.
std::string io_text(const StepResult& r, const MachineState& m, std::optional<RunEnd> end) {
  const std::int32_t cell = m.cells[static_cast<std::size_t>(r.operand)];
  switch (r.effect) {
    case Effect::kInput:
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

std::string trace_header() {
  std::string s;
  append_right_aligned(s, "nr", kStepWidth);
  s += "  ";
  append_right_aligned(s, "P", 3);
  s += ' ';
  append_right_aligned(s, "ord", kValueWidth);
  s += "  ordre     ";
  append_right_aligned(s, "A", kValueWidth);
  s += "  IND/UD";
  return s;
}

std::string trace_line(std::uint64_t step, int address, std::int32_t word, std::int32_t a,
                       std::string_view io) {
  std::string s;
  append_right_aligned(s, std::to_string(step), kStepWidth);
  s += "  ";
  s += image_fields(address, word);
  append_right_aligned(s, std::to_string(a), kValueWidth);
  if (!io.empty()) {
    s += "  ";
    s += io;
  }
  return s;
}

RunReport trace_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps, TraceSink& sink) {
  if (!sink.line(trace_header())) return {RunEnd::kTraceFailed, 0};
  for (std::uint64_t steps = 0; steps < max_steps;) {
    ++steps;
    const int address = m.P;
    const std::int32_t word = m.cells[static_cast<std::size_t>(address)];
    const StepResult r = execute_step(m);
    const std::optional<RunEnd> end = finish_step(r, m, io);
    if (!sink.line(trace_line(steps, address, word, m.A, io_text(r, m, end))))
      return {RunEnd::kTraceFailed, steps};
    if (end) return {*end, steps};
  }
  return {RunEnd::kStepLimit, max_steps};
}

}  // namespace breko
