// Shared by the assembler core tests: a sink that records every cell write, and a machine whose
// cells hold a pattern the assembly never writes, so untouched cells can be told apart.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "core/translator.h"
#include "core/assembly_result.h"
#include "core/source_text.h"
#include "core/machine_core.h"
#include "platform/cp865.h"

namespace breko {
inline void PrintTo(const AssemblyResult& r, std::ostream* os) {
  *os << "{status " << r.AssemblyStatus << ", line " << r.ErrorLine << ", column " << r.ErrorColumn
      << ", \"" << cp865::to_utf8(r.ErrorMessage) << "\"}";
}
}  // namespace breko

namespace breko::testing_support {

using CellWrite = std::pair<int, std::int32_t>;

struct RecordingSink final : CellSink {
  std::vector<CellWrite> writes;
  void cell_written(int address, std::int32_t value) override {
    writes.emplace_back(address, value);
  }
};

// A result as a test expects it: status, line, column and message, the line map left empty.
inline AssemblyResult report(int status, int line, int column, std::string_view message) {
  AssemblyResult r;
  r.AssemblyStatus = status;
  r.ErrorLine = line;
  r.ErrorColumn = column;
  r.ErrorMessage = message;
  return r;
}
// The result without its line map, to hold against report().
inline AssemblyResult without_lines(AssemblyResult r) {
  r.lines = {};
  return r;
}

inline constexpr std::int32_t untouched(int address) { return -1000 - address; }

inline MachineState patterned_machine() {
  MachineState m;
  for (int i = 0; i < kCellCount; ++i) m.cells[static_cast<std::size_t>(i)] = untouched(i);
  m.A = 1234;
  m.P = 17;
  return m;
}

inline SourceText text_of(const std::vector<std::string_view>& lines) {
  SourceText t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) t.insert_line(static_cast<int>(i));
    t.set_line_text(static_cast<int>(i), lines[i]);
  }
  return t;
}

}  // namespace breko::testing_support
