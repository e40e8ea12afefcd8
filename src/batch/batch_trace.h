// breko run --trace: a line for every instruction executed, in plain columns that line up, to
// be read beside the listing. The trace is an observer of the run (core/machine_run.h), so the
// plain run pays nothing for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "core/assembly_result.h"

namespace breko {

// Where the lines of a trace go.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One line (UTF-8, without its line end); false when it could not be written.
  virtual bool line(std::string_view text) = 0;
};

// The line over the columns: "     nr  linie    P    ord  ordre          A  IND/UD".
std::string trace_header();

// One executed instruction: its number in the run, the 1-based number of the line that filled
// its cell (blank for none), the address it was fetched from, its word and that word in
// symbolic form, A after it, and what IND read or UD wrote (may be empty).
std::string trace_line(std::uint64_t step, std::optional<int> line, int address,
                       std::int32_t word, std::int32_t a, std::string_view io);

// run_machine, with the header and a line for every instruction sent to sink, numbered by the
// assembly's line map. A sink that fails ends the run (kTraceFailed) after the instruction
// whose line was lost.
RunReport trace_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps, TraceSink& sink,
                        const LineMap& lines);

}  // namespace breko
