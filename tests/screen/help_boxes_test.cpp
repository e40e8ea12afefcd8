/*
 * Checks the two help boxes, cell by cell, and how the instruction box fares when menu commands
 * run. The fixture fills the editor column, which the instruction box covers, with numbered lines,
 * so a row shows whether box or text is on top. The first tests call the toggles directly; the
 * later ones queue F1 and menu letters and let the main loop handle them.
 */
#include "screen/help_boxes.h"

#include <gtest/gtest.h>

#include "screen/editor_column.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class HelpBoxes : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    for (int i = 0; i < 18; ++i) {
      if (i > 0) p.text.insert_line(i);
      p.text.set_line_text(i, "L" + std::to_string(i) + " ADD Y");
    }
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
  }
};

TEST_F(HelpBoxes, InstructionBoxRows) {
  toggle_instruction_help(p);
  EXPECT_TRUE(p.InstructionHelpShown);
  EXPECT_EQ(row_text(console, 6, 3, 21), "┌──Instruktioner──┐");
  EXPECT_EQ(row_text(console, 7, 3, 21), "│                 │");
  EXPECT_EQ(row_text(console, 8, 3, 21), "│     TOM    0    │");
  // Each instruction stands in the row of its code plus 8: TOM 0 in row 8, HOP 10 in row 18, HNEG
  // 12 in row 20.
  EXPECT_EQ(row_text(console, 18, 3, 21), "│     HOP   10    │");
  EXPECT_EQ(row_text(console, 20, 3, 21), "│    HNEG   12    │");
  EXPECT_EQ(row_text(console, 21, 3, 21), "└─ F1:slet hjælp ─┘");
  EXPECT_EQ(console.cell(3, 6).attr, 0x70);
}

TEST_F(HelpBoxes, EditorHelpBoxIsDrawnFromTheBottomUpAndLeavesColumnEighty) {
  select_editor_area(p);
  toggle_editor_help(p);
  // The box lies in columns 46 to 79, outside this window, so the editor's window must be in force
  // again after the drawing.
  EXPECT_EQ(console.console_window_corners(), (WindowCorners{1, 6, 23, 25}));
  EXPECT_EQ(row_text(console, 17, 46, 79), "┌───────── Editor hjælp ─────────┐");
  EXPECT_EQ(console.cell(48, 19).ch, 239);
  EXPECT_EQ(row_text(console, 19, 49, 79), " / A2:        liniestart/slut │");
  EXPECT_EQ(row_text(console, 25, 46, 79), "└──────── F1: slet hjælp ────────┘");
  EXPECT_EQ(console.cell(46, 25).attr, 0x70);
  // Column 80 keeps the normal colours. Writing the last cell of the last row can scroll a
  // console, which would move the title away from row 1.
  EXPECT_EQ(console.cell(80, 25).attr, 0x07);
  EXPECT_EQ(row_text(console, 1, 1, 5), "BREKO") << "nothing scrolled";
}

}  // namespace
}  // namespace breko::testing

namespace breko::testing {
namespace {

class InstructionBoxAndMenu : public HelpBoxes {};

TEST_F(InstructionBoxAndMenu, FileClosesTheBoxFirst) {
  draw_menu(p);
  frontend.script(F1, "f");
  run_main_loop();
  EXPECT_FALSE(p.InstructionHelpShown);
  EXPECT_EQ(p.CurrentMenu, kFileMenu);
  // Row 6 was the box's top edge; the first text line fills the whole width again, so the box was
  // erased and not merely marked as hidden.
  EXPECT_EQ(row_text(console, 6, 1, 22), "L0 ADD Y              ");
}

TEST_F(InstructionBoxAndMenu, TheAssemblerMenuAndSteprunLeaveItOpen) {
  draw_menu(p);
  frontend.script(F1, "b", Esc, "s", Esc);  // Steprun, left before its first step
  run_main_loop();
  EXPECT_TRUE(p.InstructionHelpShown);
  // The flag alone would not show that a menu had drawn over the box, so its top row is checked
  // too.
  EXPECT_EQ(row_text(console, 6, 3, 21), "┌──Instruktioner──┐");
}

}  // namespace
}  // namespace breko::testing
