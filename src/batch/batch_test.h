// breko test CASES FILE...: every pupil's program run on every case of an exercise, and one
// line for each program of how many cases it passed and how the first one failed (or JSON).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "core/machine_core.h"
#include "platform/file_system.h"

namespace breko {

// One line of a cases file: "3 4 => 12", the numbers IND gets, then those UD must write.
struct TestCase {
  int line = 0;  // 1-based, in the cases file
  std::vector<std::int32_t> inputs;
  std::vector<std::int32_t> expected;
  std::uint64_t max_steps = kDefaultMaxSteps;  // from the "maks N" line above it
  bool operator==(const TestCase&) const = default;
};

struct CasesError {
  int line = 0;         // 1-based
  int column = 0;       // 1-based
  std::string message;  // UTF-8
  bool operator==(const CasesError&) const = default;
};

// The cases of a cases file's lines. A ";" starts a comment; blank lines are skipped; "maks N"
// sets the step limit of the cases after it (max_steps before the first). False with the first
// error when a line is no case; a file without a case is an error as well.
bool parse_cases(std::span<const std::string> lines, std::uint64_t max_steps,
                 std::vector<TestCase>& cases, CasesError& error);

struct CaseResult {
  RunEnd end = RunEnd::kStop;
  std::uint64_t steps = 0;
  std::vector<std::int32_t> output;  // what UD wrote, the first values of it when it wrote many
  std::size_t output_count = 0;      // every value UD wrote
  bool passed = false;               // STOP, after UD wrote exactly the expected values
  bool operator==(const CaseResult&) const = default;
};

// The assembled program run from address 0 with A = 0 on one case.
CaseResult run_case(const MachineState& program, const TestCase& c);

// How a case failed, in Danish (UTF-8): "ventede 12, fik 7", "stoppede ikke efter 1000000
// ordrer", "DIV. MED 0", "ventede mere input"; "bestået" when it passed.
std::string verdict(const TestCase& c, const CaseResult& r);

// The whole command; returns its exit status.
int test_files(const BatchCommand& command, std::ostream& out, std::ostream& err,
               FileSystem& files);

}  // namespace breko
