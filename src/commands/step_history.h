// What a run's steps changed, newest last, so that a pupil following the run can take them back
// one at a time: A, P, the one cell a step can write (GEM, IND) and, for a step that writes on
// the output screen (UD, IND), the output screen as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/machine_core.h"
#include "screen/program.h"

namespace breko {

class StepHistory {
 public:
  // At least this many steps can be taken back; older ones are forgotten.
  static constexpr std::size_t kSteps = 16'384;

  // The machine (and the output screen) as they stand right before the instruction at P.
  void record(const MachineState& m, const OutputScreen& output);
  bool empty() const { return steps_.empty(); }
  void clear();
  // Puts back what the newest recorded step changed and forgets it; the history must not be
  // empty. Returns the cell it put back, or -1 when the step wrote none.
  int undo(MachineState& m, OutputScreen& output);

 private:
  struct Step {
    std::int32_t A;
    std::int16_t P;
    std::int16_t cell;        // the cell the step writes, -1 for none
    std::int32_t old_value;   // of that cell
    bool wrote_output;        // its output screen is the newest in outputs_
  };
  void forget_oldest();

  std::deque<Step> steps_;
  std::deque<OutputScreen> outputs_;
};

}  // namespace breko
