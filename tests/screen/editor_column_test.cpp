/*
 * Checks how the editor column draws its text lines and status field and how scrolling is limited.
 * The fixture starts the program and selects the editor area, so drawing is relative to that
 * window. Tests fill the text, call a draw or scroll function, and return to the full-screen
 * window before reading screen rows.
 */
#include "screen/editor_column.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class EditorColumn : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    select_editor_area(p);
  }
  void lines(int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0) p.text.insert_line(i);
      p.text.set_line_text(i, "line " + std::to_string(i + 1));
    }
  }
};

TEST_F(EditorColumn, RedrawFromZeroWritesTheLinesAndBlanksTheRest) {
  lines(5);
  // Rows are counted from the window's top, so screen row 6 is window row 1. The filler shows
  // whether rows without text are really blanked.
  for (int row = 6; row <= 21; ++row) write_at(p, 1, row - 5, "xxxxxxxxxxxxxxxxxxxxxxx");
  redraw_editor_from(p, 0);
  full_screen_window(p);
  EXPECT_EQ(row_text(console, 6, 1, 23), "line 1                 ");
  EXPECT_EQ(row_text(console, 10, 1, 23), "line 5                 ");
  for (int row = 11; row <= 21; ++row) EXPECT_EQ(row_text(console, row, 1, 23), std::string(23, ' '));
  EXPECT_EQ(row_text(console, 6, 24, 24), "║") << "the window keeps column 24 out";
}

// scroll_editor: lines in the text, first_line before, step, first_line after.
TEST_F(EditorColumn, ScrollClampsToTheText) {
  // The column shows 16 lines, so first_line stays between 0 and max(0, count - 16): 40 lines
  // allow 24, 17 lines allow 1, and 16 or fewer do not scroll.
  const std::tuple<int, int, int, int> cases[] = {
      {40, 10, -200, 0}, {40, 10, 200, 24}, {10, 0, 200, 0}, {16, 0, 15, 0},
      {17, 0, 15, 1},    {40, 5, -1, 4},    {40, 5, 1, 6},   {40, 24, 1, 24},
  };
  for (const auto& [count, before, step, after] : cases) {
    // Brings the text back to the state lines() needs, since the cases share one program.
    clear_text(p.text, p.view);
    lines(count);
    p.view.first_line = static_cast<std::int16_t>(before);
    scroll_editor(p, step);
    EXPECT_EQ(p.view.first_line, after) << count << " lines, " << before << " + " << step;
  }
}

TEST_F(EditorColumn, ScrollThatChangesNothingDrawsNothing) {
  lines(3);
  const auto version = console.screen().version;
  scroll_editor(p, -200);
  EXPECT_EQ(console.screen().version, version);
}

TEST_F(EditorColumn, StatusFieldShowsTheLineAndTheMode) {
  draw_editor_status(p);
  full_screen_window(p);
  EXPECT_EQ(row_text(console, 23, 1, 23), "Linie:  1  Mode: Indsæt");
  lines(201);
  // Both values count from 0, so the line shown is 185 + 15 + 1 = 201, the last one.
  p.view.first_line = 185;
  p.view.cursor_row = 15;
  p.view.insert_mode = false;
  select_editor_area(p);
  draw_editor_status(p);
  full_screen_window(p);
  EXPECT_EQ(row_text(console, 23, 1, 23), "Linie:201  Mode: Erstat");
  select_editor_area(p);
  clear_editor_status(p);
  full_screen_window(p);
  EXPECT_EQ(row_text(console, 23, 1, 23), std::string(23, ' '));
}

TEST_F(EditorColumn, AFullLineLeavesColumnTwentyThreeFree) {
  p.text.set_line_text(0, std::string(22, 'X'));
  redraw_editor_line(p, 0);
  full_screen_window(p);
  EXPECT_EQ(row_text(console, 6, 1, 23), std::string(22, 'X') + " ");
}

}  // namespace
}  // namespace breko::testing
