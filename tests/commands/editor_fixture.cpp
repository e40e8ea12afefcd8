/*
 * Puts a text on the screen, plays scripted keys through the editor and keeps a copy of the screen
 * from each key wait. A test calls load, then edit, then looks at the program state, text_lines
 * and waits. waits keeps growing over several runs, so a test that counts its entries clears it
 * between them.
 */
#include "editor_fixture.h"

#include "screen/editor_column.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "support/screen_assert.h"

namespace breko::testing {

namespace {
// For an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// string is erased.
std::string without_trailing_blanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
}  // namespace

Lines numbered(int n) {
  Lines out;
  for (int i = 1; i <= n; ++i) out.push_back("L" + std::to_string(i));
  return out;
}

EditorView at(int first, int row, int col, bool insert) {
  return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(row),
          static_cast<std::int16_t>(col), insert};
}

void EditorTest::SetUp() {
  start();
  frontend.on_wait = [this](const Console& c) {
    Wait w;
    w.cells = c.screen().cells;
    w.cursor_x = c.screen().cursor_x;
    w.cursor_y = c.screen().cursor_y;
    w.cursor_visible = c.screen().cursor_visible;
    for (int row = 1; row <= kRows; ++row) {
      w.column[static_cast<std::size_t>(row)] = without_trailing_blanks(row_text(c, row, 1, 23));
      w.rows[static_cast<std::size_t>(row)] = row_text(c, row);
    }
    waits.push_back(w);
  };
}

void EditorTest::load(const Lines& lines, const EditorView& view) {
  clear_text(p.text, p.view);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) p.text.insert_line(static_cast<int>(i));
    p.text.set_line_text(static_cast<int>(i), lines[i]);
  }
  p.view = view;
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
}

void EditorTest::edit(const std::vector<ScriptKey>& keys, bool then_esc) {
  for (const ScriptKey& k : keys) frontend.add(k);
  if (then_esc) frontend.add(Esc);
  run_editor(p);
  EXPECT_EQ(frontend.keys_left(), 0u) << "the editor ended before the last key";
}

Lines EditorTest::text_lines() const {
  Lines out;
  for (int i = 0; i <= p.text.last_line(); ++i)
    out.push_back(without_trailing_blanks(std::string(p.text.line_text(i))));
  return out;
}

}  // namespace breko::testing
