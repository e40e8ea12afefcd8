// The command line of batch mode: what to do, with which file, within how many steps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace breko {

inline constexpr std::uint64_t kDefaultMaxSteps = 1'000'000;

struct BatchCommand {
  enum class Kind { kAssemble, kRun, kHelp, kUsageError };
  Kind kind = Kind::kUsageError;
  std::string file;  // as typed (UTF-8)
  std::uint64_t max_steps = kDefaultMaxSteps;
  std::string error;  // kUsageError: what was wrong (UTF-8)
  bool operator==(const BatchCommand&) const = default;
};

// args begin with the command word. "--help" (or "-h") anywhere asks for the help; options
// may stand before or after the file, and "--" ends them.
BatchCommand parse_batch_arguments(std::span<const std::string> args);

// The help of both commands, in CP865.
std::string_view batch_help_text();

}  // namespace breko
