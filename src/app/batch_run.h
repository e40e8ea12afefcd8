// The machine program run without a screen: IND takes lines from a stream, UD writes lines to
// another, and a step limit stops a program that never ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine_core.h"

namespace breko {

enum class RunEnd {
  kStop,
  kDivisionByZero,
  kInputEnded,  // IND found no line left
  kEmptyLine,   // IND found a blank line: as an empty field, it counts as ESC
  kStepLimit,
};

struct RunReport {
  RunEnd end = RunEnd::kStop;
  std::uint64_t steps = 0;  // the instruction that ended the run included
  bool operator==(const RunReport&) const = default;
};

// What IND stores for one input line, read as if it were typed into the IND field and Enter
// pressed; nullopt when the line counts as ESC.
std::optional<std::int32_t> ind_line_value(std::string_view line);

// Runs from P as it stands until STOP, a division by zero, IND without a number, or max_steps
// instructions. A STOP as the last allowed instruction still counts as STOP.
RunReport run_machine(MachineState& m, std::istream& in, std::ostream& out,
                      std::uint64_t max_steps);

int exit_status(RunEnd end);

// The one line (CP865, without its line end) that tells how the run ended.
std::string run_summary(const RunReport& report, const MachineState& m, std::uint64_t max_steps);

}  // namespace breko
