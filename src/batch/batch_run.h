// The machine program run without a screen (core/machine_run.h): IND takes its numbers from
// standard input and UD writes its lines to standard output, and how the run ended becomes an
// exit status and a line on standard error.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_input.h"
#include "core/machine_run.h"

namespace breko {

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

int exit_status(RunEnd end);

// The one line (CP865, without its line end) that tells how the run ended.
std::string run_summary(const RunReport& report, const MachineState& m, std::uint64_t max_steps);

}  // namespace breko
