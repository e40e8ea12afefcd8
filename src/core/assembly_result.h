// What an assembly leaves behind for the main loop: its status and, on an error, where and why.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine_core.h"

namespace breko {

inline constexpr int kAssemblyOk = 0;
inline constexpr int kAssemblyError = 1;    // a language error at ErrorLine/ErrorColumn
inline constexpr int kAssemblyStopped = 2;  // the pupil stopped the run

// The source line that filled a cell: an instruction word or a variable, counted from 0.
struct FilledBy {
  static constexpr std::int16_t kNoLine = -1;
  std::int16_t line = kNoLine;  // kNoLine: no line of this assembly filled the cell
  bool variable = false;
  bool operator==(const FilledBy&) const = default;
};

// For each cell, the line of the assembly that filled it last. A cell the assembly did not
// fill (one filled by an earlier assembly, a reset or by the program as it ran) has no line.
struct LineMap {
  std::array<FilledBy, kCellCount> cells{};
  // The line whose instruction word fills cell a; none for a variable or a cell no line filled.
  std::optional<int> word_line(int a) const {
    const FilledBy& f = cells[static_cast<std::size_t>(a)];
    if (f.line == FilledBy::kNoLine || f.variable) return std::nullopt;
    return f.line;
  }
  bool operator==(const LineMap&) const = default;
};

struct AssemblyResult {
  int AssemblyStatus = kAssemblyOk;
  // 0-based index of the line being assembled (last_line after a full run) and the 1-based
  // start of the token read last there (24 is the appended ";"); for a name never defined,
  // the line and column where an instruction first names it.
  int ErrorLine = 0;
  int ErrorColumn = 0;
  std::string ErrorMessage;  // CP865; empty unless AssemblyStatus > 0
  // What the assembly filled, also after an error or a stop: what the lines before it wrote.
  LineMap lines;
  bool operator==(const AssemblyResult&) const = default;
};

// A language error: the run ends after the current line. A later error of the same line (only
// the end-of-line check does this) replaces the message.
inline void raise_error(AssemblyResult& r, std::string_view message) {
  r.AssemblyStatus = kAssemblyError;
  r.ErrorMessage = message;
}

}  // namespace breko
