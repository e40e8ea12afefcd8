// F1 in the editor and in the main menu, and how Edit is reached from the main menu.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

constexpr DisplayMode kModes[] = {DisplayMode::kBin, DisplayMode::kSymb, DisplayMode::kDec};

class EditorHelp : public EditorTest {
 protected:
  // A memory window away from address 0 with a different word in every cell, drawn in `mode`.
  void show_memory(DisplayMode mode) {
    p.display.mode = mode;
    p.display.MemoryTop = 37;
    // Runs from 1000 in cell 0 down to 1000 - 255 * 7 = -785 in cell 255, so no two cells match
    // and both signs occur; a row restored from the wrong address would show.
    for (int i = 0; i < 256; ++i) p.machine.cells[static_cast<std::size_t>(i)] = 1000 - i * 7;
    for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kWhole);
    draw_mode_indicator(p);
  }
};

TEST_F(EditorHelp, F1TwiceInTheEditorLeavesTheScreenAsItWas) {
  for (const DisplayMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    show_memory(mode);
    load(numbered(20), at(2, 5, 7));
    waits.clear();
    edit({F1, F1});
    // Two F1 and the ESC that edit adds make three waits: before the box, with the box, and with
    // it gone again.
    ASSERT_EQ(waits.size(), 3u);
    const Wait& shown = waits[1];
    EXPECT_NE(shown.rows[17].find("Editor hjælp"), std::string::npos) << shown.rows[17];
    EXPECT_TRUE(shown.cursor_visible);
    // Both are 0-based: column 7 of the view, and display row 5 counted from the first text row at
    // y 5, which gives 10.
    EXPECT_EQ(std::pair(shown.cursor_x, shown.cursor_y), std::pair(7, 10))
        << "the cursor goes back to the text";
    EXPECT_EQ(waits[2].cells, waits[0].cells);
    EXPECT_EQ(std::pair(waits[2].cursor_x, waits[2].cursor_y),
              std::pair(waits[0].cursor_x, waits[0].cursor_y));
    EXPECT_TRUE(waits[2].cursor_visible);
    EXPECT_FALSE(p.EditorHelpShown);
  }
}

// The ESC from edit is read with the box up and also ends the editor, so there is no later wait to
// look at. The console itself is compared with the first wait, and just in the right-hand part,
// because leaving the editor changes the help and status lines on the left.
TEST_F(EditorHelp, EscWithTheBoxShownTakesItAway) {
  show_memory(DisplayMode::kDec);
  load(numbered(3), at(0, 0, 0));
  edit({F1});
  EXPECT_FALSE(p.EditorHelpShown);
  const Wait& before = waits[0];
  for (int row = 17; row <= 25; ++row)
    for (int col = 44; col <= 80; ++col)
      ASSERT_EQ(console.cell(col, row),
                before.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)])
          << "column " << col << " row " << row;
}

TEST_F(EditorHelp, F1TwiceInTheMainMenuLeavesTheScreenAsItWas) {
  for (const DisplayMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    show_memory(mode);
    load(numbered(20), at(2, 5, 7));
    waits.clear();
    frontend.script(F1, F1);
    run_main_loop();
    // The script holds two keys; the third wait finds it empty but has recorded the screen by
    // then.
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_NE(waits[1].rows[6].find("Instruktioner"), std::string::npos);
    EXPECT_EQ(waits[2].cells, waits[0].cells);
    EXPECT_FALSE(p.InstructionHelpShown);
  }
}

TEST_F(EditorHelp, EditClosesTheInstructionBoxAndReturnsWithBrekoAssemblerHighlighted) {
  load(numbered(5), at(0, 0, 0));
  // F1 opens the instruction box, E chooses Edit, ESC leaves it, and Enter takes the item the
  // main menu then highlights.
  frontend.script(F1, "e", Esc, Enter);
  run_main_loop();
  // Wait 0 is the main menu, 1 the box, 2 the editor, 3 the main menu after ESC, and 4 the menu
  // that Enter opened.
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_NE(waits[1].rows[6].find("Instruktioner"), std::string::npos);
  const Wait& editing = waits[2];
  EXPECT_EQ(editing.column[6], "L1") << "the box is gone before the editor starts";
  EXPECT_EQ(editing.column[10], "L5");
  EXPECT_EQ(editing.column[11], "");
  EXPECT_EQ(editing.column[21], "");
  EXPECT_FALSE(p.InstructionHelpShown);
  const Wait& menu = waits[3];
  // Row 3, column 10 is index (3 - 1) * 80 + 10 - 1 = 169.
  EXPECT_EQ(menu.cells[2 * kColumns + 9].attr, 0x70) << "BrekoAssembler, column 10";
  EXPECT_EQ(menu.cells[2 * kColumns + 0].attr, 0x07) << "Edit, column 1";
  EXPECT_NE(menu.rows[1].find("HOVEDMENU"), std::string::npos);
  EXPECT_EQ(p.CurrentMenu, kAssemblerMenu);
}

}  // namespace
}  // namespace breko::testing
