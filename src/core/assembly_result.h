// What an assembly leaves behind for the main loop: its status and, on an error, where and why.
#pragma once

#include <string>
#include <string_view>

namespace breko {

inline constexpr int kAssemblyOk = 0;
inline constexpr int kAssemblyError = 1;    // a language error at ErrorLine/ErrorColumn
inline constexpr int kAssemblyStopped = 2;  // the pupil stopped the run

struct AssemblyResult {
  int AssemblyStatus = kAssemblyOk;
  // 0-based index of the line being assembled (last_line after a full run) and the 1-based
  // start of the token read last there (24 is the appended ";"); for a name never defined,
  // the line and column where an instruction first names it.
  int ErrorLine = 0;
  int ErrorColumn = 0;
  std::string ErrorMessage;  // CP865; empty unless AssemblyStatus > 0
  bool operator==(const AssemblyResult&) const = default;
};

// A language error: the run ends after the current line. A later error of the same line (only
// the end-of-line check does this) replaces the message.
inline void raise_error(AssemblyResult& r, std::string_view message) {
  r.AssemblyStatus = kAssemblyError;
  r.ErrorMessage = message;
}

}  // namespace breko
