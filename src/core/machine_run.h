// A run of the machine program: the one loop that Run and Steprun on the screen, "breko run"
// (with or without its trace) and "breko test"'s cases all carry out. What IND reads and UD
// writes goes through a MachineIo; whatever follows the run (the screen's display and keys, a
// trace) is an observer told of every step, which may also stop the run.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "core/machine_core.h"

namespace breko {

// One number as IND takes it, from whatever the run reads.
struct IndRead {
  enum class Kind : std::uint8_t { kNumber, kEmpty, kEnd, kError };
  Kind kind = Kind::kEnd;
  std::int32_t value = 0;  // kNumber: what IND stores
  bool operator==(const IndRead&) const = default;
};

enum class RunEnd {
  kStop,
  kDivisionByZero,
  kInputEnded,  // IND found no line left
  kEmptyLine,   // IND found a blank line (or ESC on the screen): as an empty field, it counts as ESC
  kStepLimit,
  kInputFailed,   // IND met a read error
  kOutputFailed,  // what UD wrote could not be written
  kTraceFailed,   // the trace could not be written
  kBrokenOff,     // an observer stopped the run between two steps (ESC on the screen)
};

struct RunReport {
  RunEnd end = RunEnd::kStop;
  std::uint64_t steps = 0;  // the instruction that ended the run included
  bool operator==(const RunReport&) const = default;
};

// Where a run's IND reads and its UD writes.
class MachineIo {
 public:
  virtual ~MachineIo() = default;
  virtual IndRead input() = 0;
  // UD of `value`; false when it could not be written.
  virtual bool output(std::int32_t value) = 0;
  // The line of a division by zero; false when it could not be written.
  virtual bool output_division_by_zero() = 0;
};

// What a run tells whoever follows it. An observer derives from this and hides the hooks it
// wants; run_machine calls them directly, so the hooks left as they are cost nothing. At every
// hook the machine is up to date, and a hook may change it: the run goes on from what it leaves.
struct RunObserver {
  // False for an observer that watches no step: the run then keeps A and P to itself between
  // IND/UD, as a bare interpreter loop does.
  static constexpr bool kWatchesSteps = true;
  // False for an observer whose before_step is the one here: the run then skips handing it the
  // machine before each instruction.
  static constexpr bool kWatchesBeforeStep = true;
  // Before the instruction at P, `steps` having been carried out: an end stops the run there
  // (a stop mark, say), the instruction not carried out. The machine as it is here is what a
  // step back would restore.
  std::optional<RunEnd> before_step(MachineState&, std::uint64_t /*steps*/) { return std::nullopt; }
  // An IND, UD or division by zero carried out, just before the MachineIo is asked for it.
  void at_io(const StepResult&, MachineState&) {}
  // The instruction and its input or output done, `steps` counting it; `end` is how it ended
  // the run, if it did. The run ends as the returned value says.
  std::optional<RunEnd> after_step(const StepResult&, MachineState&, std::uint64_t /*steps*/,
                                   std::optional<RunEnd> end) {
    return end;
  }
};

// A run nobody follows: breko run without a trace, breko test's cases.
struct NoObserver : RunObserver {
  static constexpr bool kWatchesSteps = false;
};

inline constexpr std::uint64_t kNoStepLimit = std::numeric_limits<std::uint64_t>::max();

// What the step just carried out means to the run, on A and P as the loop keeps them: its
// input or output carried out (the machine given A and P first), then nullopt while the run
// goes on, else how it ended. As on the screen, an IND that gets no number leaves 0 in its cell.
// The one place that says what each Effect does to a run.
template <typename Observer>
[[gnu::always_inline]] inline std::optional<RunEnd> finish_step(const StepResult& r,
                                                                MachineState& m, std::int32_t A,
                                                                int P, MachineIo& io,
                                                                Observer& observer) {
  const auto reached = [&] {
    m.A = A;
    m.P = static_cast<std::int16_t>(P);
  };
  std::int32_t& cell = m.cells[static_cast<std::size_t>(r.operand)];
  switch (r.effect) {
    case Effect::kRegisterA:
    case Effect::kCellWritten:
    case Effect::kJump:
    case Effect::kNothing:
      return std::nullopt;
    case Effect::kStop:
      reached();
      return RunEnd::kStop;
    case Effect::kDivisionByZero:
      reached();
      observer.at_io(r, m);
      return io.output_division_by_zero() ? RunEnd::kDivisionByZero : RunEnd::kOutputFailed;
    case Effect::kOutput:
      reached();
      observer.at_io(r, m);
      if (!io.output(cell)) return RunEnd::kOutputFailed;
      return std::nullopt;
    case Effect::kInput: {
      reached();
      observer.at_io(r, m);
      const IndRead read = io.input();
      cell = read.value;
      switch (read.kind) {
        case IndRead::Kind::kNumber:
          return std::nullopt;
        case IndRead::Kind::kEmpty:
          return RunEnd::kEmptyLine;
        case IndRead::Kind::kEnd:
          return RunEnd::kInputEnded;
        case IndRead::Kind::kError:
          return RunEnd::kInputFailed;
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Runs from P as it stands until STOP, a division by zero, IND without a number, a failed
// output, an observer's end, or max_steps instructions. A STOP as the last allowed instruction
// still counts as STOP. The machine is up to date once it returns.
template <typename Observer>
[[gnu::always_inline]] inline RunReport run_machine(MachineState& m, MachineIo& io,
                                                    std::uint64_t max_steps, Observer& observer) {
  // A and P live in locals, as in a bare interpreter loop; the machine has them at every hook,
  // at the run's input and output, and once it ends.
  std::int32_t A = m.A;
  int P = m.P;
  for (std::uint64_t steps = 0; steps < max_steps;) {
    if constexpr (Observer::kWatchesSteps && Observer::kWatchesBeforeStep) {
      m.A = A;
      m.P = static_cast<std::int16_t>(P);
      if (const std::optional<RunEnd> end = observer.before_step(m, steps)) return {*end, steps};
      A = m.A;
      P = m.P;
    }
    ++steps;
    const StepResult r = step_on(m.cells, A, P);
    std::optional<RunEnd> end = finish_step(r, m, A, P, io, observer);
    if constexpr (Observer::kWatchesSteps) {
      m.A = A;
      m.P = static_cast<std::int16_t>(P);
      end = observer.after_step(r, m, steps, end);
      A = m.A;
      P = m.P;
    }
    if (end) return {*end, steps};
  }
  m.A = A;
  m.P = static_cast<std::int16_t>(P);
  return {RunEnd::kStepLimit, max_steps};
}

// The run nobody follows.
RunReport run_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps);

}  // namespace breko
