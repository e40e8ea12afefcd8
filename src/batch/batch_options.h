// The command line of batch mode: what to do, with which files, within how many steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace breko {

inline constexpr std::uint64_t kDefaultMaxSteps = 1'000'000;

// The cases file name that reads the cases from standard input.
inline constexpr std::string_view kCasesFromStandardInput = "-";

// The --trace argument that sends the trace to standard error.
inline constexpr std::string_view kTraceToStandardError = "-";

struct BatchCommand {
  enum class Kind { kAssemble, kRun, kTest, kHelp, kUsageError };
  Kind kind = Kind::kUsageError;
  std::vector<std::string> files;  // the programs, as typed (UTF-8), in order
  std::string cases;               // kTest: the file of test cases, as typed
  std::uint64_t max_steps = kDefaultMaxSteps;
  std::optional<std::string> trace;  // kRun: where the trace goes, a file or "-"
  bool listing = false;              // kAssemble: --liste, each cell with its line, the names
  bool show_all = false;             // kTest: a line for every case, not only the first failing
  // kTest: how the result is written. kGradescope: one results.json for each program, in the
  // folder `out_folder` (standard output when there is one program and no folder).
  enum class Format { kTable, kJson, kCsv, kGradescope };
  Format format = Format::kTable;
  std::optional<std::string> out_folder;  // kTest: --ud
  bool same = false;                      // kTest: --ens, the groups of equal programs
  // kTest: no cases file; each program is tried on the ";=" cases it holds.
  bool own_cases = false;
  std::string error;                 // kUsageError: what was wrong (UTF-8)
  bool operator==(const BatchCommand&) const = default;
};

// A step limit: a whole number from 1 up, since a limit of 0 would run nothing and is more
// likely a slip. False, with limit unchanged, for anything else.
bool parse_step_limit(std::string_view text, std::uint64_t& limit);

// args begin with the command word. "--help" (or "-h") anywhere asks for the help; options
// may stand before, between or after the files, and "--" ends them.
BatchCommand parse_batch_arguments(std::span<const std::string> args);

// The help of the batch commands, in CP865.
std::string_view batch_help_text();

}  // namespace breko
