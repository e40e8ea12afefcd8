// The machine program run without a screen: IND takes its numbers and UD gives its lines to a
// MachineIo, and a step limit stops a program that never ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_input.h"
#include "core/machine_core.h"

namespace breko {

enum class RunEnd {
  kStop,
  kDivisionByZero,
  kInputEnded,  // IND found no line left
  kEmptyLine,   // IND found a blank line: as an empty field, it counts as ESC
  kStepLimit,
  kInputFailed,   // IND met a read error
  kOutputFailed,  // what UD wrote could not be written
  kTraceFailed,   // the trace could not be written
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

// IND from lines of input shared by the programs of a command line, UD to a stream: breko run.
class StreamIo final : public MachineIo {
 public:
  StreamIo(SharedInput& in, std::ostream& out) : in_(in), out_(out) {}
  IndRead input() override;
  bool output(std::int32_t value) override;
  bool output_division_by_zero() override;

 private:
  SharedInput& in_;
  std::ostream& out_;
  std::size_t next_line_ = 0;
};

// Carries out the input and output of the step just executed: nullopt while the run goes on,
// else how it ended. As on the screen, an IND that gets no number leaves 0 in its cell.
inline std::optional<RunEnd> finish_step(const StepResult& r, MachineState& m, MachineIo& io) {
  std::int32_t& cell = m.cells[static_cast<std::size_t>(r.operand)];
  switch (r.effect) {
    case Effect::kStop:
      return RunEnd::kStop;
    case Effect::kDivisionByZero:
      return io.output_division_by_zero() ? RunEnd::kDivisionByZero : RunEnd::kOutputFailed;
    case Effect::kOutput:
      if (!io.output(cell)) return RunEnd::kOutputFailed;
      return std::nullopt;
    case Effect::kInput: {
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
    case Effect::kRegisterA:
    case Effect::kCellWritten:
    case Effect::kJump:
    case Effect::kNothing:
      break;
  }
  return std::nullopt;
}

// Runs from P as it stands until STOP, a division by zero, IND without a number, a failed
// output, or max_steps instructions. A STOP as the last allowed instruction still counts as STOP.
RunReport run_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps);

int exit_status(RunEnd end);

// The one line (CP865, without its line end) that tells how the run ended.
std::string run_summary(const RunReport& report, const MachineState& m, std::uint64_t max_steps);

}  // namespace breko
