/*
 * Logs steps in one queue and output screens in another, in the same order, so a step flagged as
 * writing output must enter and leave together with its screen.
 */
#include "commands/step_history.h"

#include <utility>

namespace breko {

void StepHistory::record(const MachineState& m, const OutputScreen& output) {
  if (steps_.size() == kSteps) forget_oldest();
  const auto [code, operand] = decode_word(m.cells[static_cast<std::size_t>(m.P)]);
  const bool writes_cell = code == opcode::kGem || code == opcode::kInd;
  const bool writes_output = code == opcode::kUd || code == opcode::kInd;
  // Word 778 is GEM 10 (3 * 256 + 10), so cell 10 and its value before the write are kept.
  steps_.push_back({m.A, m.P, static_cast<std::int16_t>(writes_cell ? operand : -1),
                    m.cells[static_cast<std::size_t>(operand)], writes_output});
  if (writes_output) outputs_.push_back(output);
}

void StepHistory::clear() {
  steps_.clear();
  outputs_.clear();
}

int StepHistory::undo(MachineState& m, OutputScreen& output) {
  const Step s = steps_.back();
  steps_.pop_back();
  m.A = s.A;
  m.P = s.P;
  if (s.cell >= 0) m.cells[static_cast<std::size_t>(s.cell)] = s.old_value;
  if (s.wrote_output) {
    output = std::move(outputs_.back());
    outputs_.pop_back();
  }
  return s.cell;
}

void StepHistory::forget_oldest() {
  // The flag is read before the step holding it goes.
  if (steps_.front().wrote_output) outputs_.pop_front();
  steps_.pop_front();
}

}  // namespace breko
