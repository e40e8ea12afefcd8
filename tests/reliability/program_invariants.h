// What must hold of the program's state at every key wait, whatever keys, files and faults came
// before. Each check returns a description of the first thing broken, or an empty string. The
// fuzz targets and the reliability tests share them, so they use no test framework.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/scanner.h"
#include "core/source_text.h"
#include "screen/program.h"
#include "core/machine_core.h"

namespace breko::testing {

inline bool in_word_range(std::int32_t v) {
  return v >= -32768 && v <= 32767;
}

inline std::string machine_problem(const MachineState& m) {
  for (int i = 0; i < kCellCount; ++i) {
    const std::int32_t v = m.cells[static_cast<std::size_t>(i)];
    if (!in_word_range(v)) return "cell " + std::to_string(i) + " holds " + std::to_string(v);
  }
  if (!in_word_range(m.A)) return "A holds " + std::to_string(m.A);
  if (m.P < 0 || m.P >= kCellCount) return "P holds " + std::to_string(m.P);
  return {};
}

// order a permutation of 0..200, last_line in 0..200, every free slot blank.
inline std::string source_text_problem(const SourceText& t) {
  if (t.last_line() < 0 || t.last_line() > kLastLineIndex)
    return "last_line is " + std::to_string(t.last_line());
  std::array<bool, kMaxLines> seen{};
  for (const std::uint8_t s : t.order()) {
    if (s >= kMaxLines || seen[s])
      return "order is no permutation (slot " + std::to_string(s) + ")";
    seen[s] = true;
  }
  const std::string blank(kLineWidth, ' ');
  for (int i = t.last_line() + 1; i < kMaxLines; ++i) {
    const std::uint8_t s = t.order()[static_cast<std::size_t>(i)];
    if (t.slot(s) != blank) return "free slot " + std::to_string(s) + " is not blank";
  }
  return {};
}

// The cursor stands on a line of the text, inside the window and the line.
inline std::string view_problem(const EditorView& v, const SourceText& t) {
  if (v.cursor_row < 0 || v.cursor_row > 15) return "cursor_row is " + std::to_string(v.cursor_row);
  if (v.cursor_col < 0 || v.cursor_col > kLineWidth)
    return "cursor_col is " + std::to_string(v.cursor_col);
  if (v.first_line < 0 || v.first_line + v.cursor_row > t.last_line())
    return "the cursor is on line " + std::to_string(v.first_line + v.cursor_row) +
           " of a text whose last line is " + std::to_string(t.last_line());
  return {};
}

inline std::string program_problem(const Program& p) {
  if (auto m = machine_problem(p.machine); !m.empty()) return m;
  if (auto s = source_text_problem(p.text); !s.empty()) return s;
  if (auto v = view_problem(p.view, p.text); !v.empty()) return v;
  if (p.CurrentMenu < kMainMenu || p.CurrentMenu > kResetMenu)
    return "CurrentMenu is " + std::to_string(p.CurrentMenu);
  for (const MenuRecord& m : p.Menus)
    if (m.current < 1 || m.current > m.count)
      return "menu " + m.title + " has item " + std::to_string(m.current) + " current";
  if (p.display.MemoryTop < 0 || p.display.MemoryTop > kCellCount - 32)
    return "MemoryTop is " + std::to_string(p.display.MemoryTop);
  if (p.display.output.next_line < 1 || p.display.output.next_line > 7)
    return "the output screen's next line is " + std::to_string(p.display.output.next_line);
  if (p.assembly.AssemblyStatus < 0 || p.assembly.AssemblyStatus > 2)
    return "AssemblyStatus is " + std::to_string(p.assembly.AssemblyStatus);
  // 0 until the first assembly; then the start of a token of the prepared line.
  if (p.assembly.ErrorColumn < 0 || p.assembly.ErrorColumn > kScanLineLength)
    return "ErrorColumn is " + std::to_string(p.assembly.ErrorColumn);
  if (p.assembly.ErrorLine < 0 || p.assembly.ErrorLine > kLastLineIndex)
    return "ErrorLine is " + std::to_string(p.assembly.ErrorLine);
  // Texts typed or made by the program itself; CurrentFileName may be a long host name.
  for (const std::string* text : {&p.LoadName, &p.assembly.ErrorMessage})
    if (text->size() > 80) return "a text of " + std::to_string(text->size()) + " characters";
  return {};
}

}  // namespace breko::testing
