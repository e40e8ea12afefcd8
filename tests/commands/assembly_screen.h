// Shared by the assembly screen tests: a started Program with a text of its own on the editor
// column, and what each key wait saw of the markers and lines the assembly draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/editor_column.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {

using Place = std::pair<int, int>;  // column, row

// The screen at one key wait, as far as the assembly draws on it.
struct Seen {
  std::vector<int> source_markers;    // rows with "<" in column 23
  std::vector<int> triangles;         // rows with code 17 in column 23
  std::vector<Place> memory_markers;  // ">" in the marker columns of the memory window
  std::string title, menu_bar, status_line, help_line;
  int highlighted_column = 0;  // where the highlighted menu item starts on row 3; 0: none
};

inline Seen seen_on(const Console& c) {
  Seen s;
  for (int row = 6; row <= 21; ++row) {
    if (c.cell(23, row).ch == '<') s.source_markers.push_back(row);
    if (c.cell(23, row).ch == 17) s.triangles.push_back(row);
    for (const int col : {47, 66})
      if (c.cell(col, row).ch == '>') s.memory_markers.push_back({col, row});
  }
  for (int col = kColumns; col >= 1; --col)
    if (c.cell(col, 3).attr == 0x70) s.highlighted_column = col;
  s.title = row_text(c, 1, 21, 60);
  s.menu_bar = row_text(c, 3);
  s.status_line = row_text(c, 4);
  s.help_line = row_text(c, 24);
  return s;
}

inline std::string padded(std::string text, std::size_t width = 80) {
  // UTF-8 text whose characters are all one code each: pad by characters, not bytes.
  std::size_t chars = 0;
  for (const char ch : text) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

class AssemblyScreen : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    frontend.on_wait = [this](const Console& c) { waits.push_back(seen_on(c)); };
  }

  // Replaces the source text (UTF-8 lines) and shows it from line `first` in the editor column.
  void set_text(const std::vector<std::string>& lines, int first = 0) {
    clear_text(p.text, p.view);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int n = static_cast<int>(i);
      if (n > 0) p.text.insert_line(n);
      p.text.set_line_text(n, cp865::from_utf8(lines[i]));
    }
    p.view.first_line = static_cast<std::int16_t>(first);
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
  }

  // n lines "TOM ; linie i", so every line can be told apart on the screen.
  static std::vector<std::string> numbered_lines(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("TOM ; linie " + std::to_string(i));
    return lines;
  }

  void script(const std::vector<ScriptKey>& keys) {
    for (const ScriptKey& k : keys) frontend.add(k);
  }

  std::vector<Seen> waits;
};

}  // namespace breko::testing
