// What follows an assembly: the success message and Run, or the editor moved to the faulty line
// with the triangle and the message until ESC, and then the editor opened by the main loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/assembly.h"
#include "assembly_screen.h"
#include "screen/help_boxes.h"
#include "app/main_loop.h"

namespace breko::testing {
namespace {

// Adds nothing to AssemblyScreen: googletest wants one fixture class per suite, so this gives the
// tests a suite of their own. The inherited SetUp stores a Seen at each key wait, so waits.size()
// is the number of times a key was asked for.
class AssemblyResultScreen : public AssemblyScreen {};

using ::testing::HasSubstr;

TEST_F(AssemblyResultScreen, SuccessWaitsForAKeyAndReturnsWithRunHighlighted) {
  set_text({"STOP"});
  p.CurrentMenu = kAssemblerMenu;
  show_help_line(p, "ESC: retur til hovedmenu");
  // A message left from an earlier run must neither be shown nor cleared on success: the status
  // line gets the success text, and this field is unchanged at the end.
  p.assembly.ErrorMessage = "fra sidst";
  frontend.script("x");
  show_assembly_result(p);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].status_line, padded("Assemblering afsluttet uden fejl. Tryk på en tast"));
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_EQ(p.menu(kMainMenu).current, 3);
  EXPECT_EQ(row_text(console, 4), padded(""));
  EXPECT_EQ(row_text(console, 24), padded(""));
  EXPECT_EQ(p.assembly.ErrorMessage, "fra sidst");
}

// An error at ErrorLine/ErrorColumn of a text of `lines` lines shown from line `first`: where the
// editor window and its cursor end up.
struct ErrorPlace {
  // error_line and first count from 0, but error_column counts from 1: column 8 puts the cursor at
  // cursor_col 7.
  const char* name;
  int lines, first, error_line, error_column;
  int first_after, cursor_col;
};

class ErrorPlaces : public AssemblyResultScreen,
                    public ::testing::WithParamInterface<ErrorPlace> {};

TEST_P(ErrorPlaces, WindowTriangleAndCursor) {
  const ErrorPlace& c = GetParam();
  set_text(numbered_lines(c.lines), c.first);
  p.CurrentMenu = kAssemblerMenu;
  p.assembly.AssemblyStatus = 1;
  p.assembly.ErrorLine = c.error_line;
  p.assembly.ErrorColumn = c.error_column;
  p.assembly.ErrorMessage = "Forkert linieafslutning";
  // The x does not end the wait, so it leads to a second one with the same triangle and message,
  // and Esc then ends it. That is why two screens are recorded.
  frontend.script("x", Esc);
  show_assembly_result(p);

  const int cursor_row = c.error_line - c.first_after;
  const int marker_row = cursor_row + 6;
  EXPECT_EQ(p.view.first_line, c.first_after);
  EXPECT_EQ(p.view.cursor_row, cursor_row);
  EXPECT_EQ(p.view.cursor_col, c.cursor_col);
  // Each numbered line carries its own index, so the top row proves that the window was redrawn
  // and not just that first_line changed.
  EXPECT_EQ(row_text(console, 6, 1, 22), padded("TOM ; linie " + std::to_string(c.first_after), 22))
      << "the editor column shows the window";
  ASSERT_EQ(waits.size(), 2u) << "only ESC ends the wait";
  for (const Seen& s : waits) {
    EXPECT_EQ(s.triangles, std::vector<int>{marker_row});
    EXPECT_EQ(s.status_line, padded("Forkert linieafslutning  Tryk på ESC"));
    EXPECT_EQ(s.help_line, padded(""));
  }
  // The triangle is gone once ESC is pressed.
  EXPECT_EQ(console.cell(23, marker_row).ch, ' ');
  EXPECT_EQ(row_text(console, 4), padded(""));
  EXPECT_EQ(p.assembly.AssemblyStatus, 1) << "left for the main loop to open the editor";
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_EQ(p.menu(kMainMenu).current, 1);
}

INSTANTIATE_TEST_SUITE_P(
    AssemblyResultScreen, ErrorPlaces,
    ::testing::Values(ErrorPlace{"OnTheLastVisibleRowNoMove", 60, 0, 15, 8, 0, 7},
                      ErrorPlace{"OnTheFirstVisibleRowNoMove", 60, 30, 30, 1, 30, 0},
                      ErrorPlace{"BelowTheWindowCentres", 60, 0, 40, 8, 33, 7},
                      ErrorPlace{"OneBelowTheWindow", 60, 0, 16, 6, 9, 5},
                      ErrorPlace{"AboveTheWindow", 60, 30, 29, 3, 22, 2},
                      ErrorPlace{"AboveTheWindowNearTheStart", 60, 10, 2, 1, 0, 0},
                      ErrorPlace{"NearTheEndShowsNoRowPastTheText", 60, 0, 58, 5, 44, 4},
                      ErrorPlace{"ColumnZeroGivesCursorColumnZero", 60, 40, 45, 0, 40, 0},
                      ErrorPlace{"ColumnTwentyThreeIsThePlaceAfterTheLine", 10, 0, 9, 23, 0, 22},
                      ErrorPlace{"TheAppendedSemicolonGivesColumnZero", 10, 0, 9, 24, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AssemblyResultScreen, StopWithEscHasNoTriangleAndClosesTheInstructionBox) {
  set_text(numbered_lines(30), 0);
  toggle_instruction_help(p);
  p.assembly.AssemblyStatus = 2;
  p.assembly.ErrorLine = 20;
  p.assembly.ErrorColumn = 1;
  p.assembly.ErrorMessage = "Assemblering afbrudt";
  frontend.script(Esc);
  show_assembly_result(p);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(waits[0].triangles.empty());
  EXPECT_EQ(waits[0].status_line, padded("Assemblering afbrudt  Tryk på ESC"));
  EXPECT_FALSE(p.InstructionHelpShown);
  EXPECT_EQ(row_text(console, 6, 1, 22), padded("TOM ; linie 13", 22));
  EXPECT_EQ(p.view.cursor_row, 7);
  EXPECT_EQ(p.assembly.AssemblyStatus, 2);
  EXPECT_EQ(p.menu(kMainMenu).current, 1);
}

// --- through the main loop -------------------------------------------------------------------

TEST_F(AssemblyResultScreen, ErrorFreeStepAssemblyThenEnterRuns) {
  set_text({"STOP"});
  // One wait per key: B in the main menu, S in the assembler menu, Space at the pause, x at the
  // success message, Enter in the main menu again. So waits 2, 3 and 4 are pause, message and
  // menu. Enter needs no arrow key before it, since Run is highlighted already.
  frontend.script("B", "S", Space, "x", Enter);
  run_main_loop();
  ASSERT_GE(waits.size(), 5u);
  const Seen& pause = waits[2];
  EXPECT_THAT(pause.title, HasSubstr(" StepAssemblering "));
  EXPECT_EQ(pause.menu_bar, padded("")) << "the menu bar is empty during the run";
  EXPECT_EQ(waits[3].status_line, padded("Assemblering afsluttet uden fejl. Tryk på en tast"));
  const Seen& menu = waits[4];
  EXPECT_THAT(menu.title, HasSubstr(" HOVEDMENU "));
  EXPECT_EQ(menu.highlighted_column, 28) << "Run";
  EXPECT_EQ(menu.status_line, padded(""));
  EXPECT_EQ(menu.help_line, padded(""));
  EXPECT_EQ(p.menu(kMainMenu).current, 3);
  EXPECT_FALSE(p.StepMode) << "Enter chose Run, which clears the step flag";
  EXPECT_EQ(p.machine.cells[0], 256);
}

TEST_F(AssemblyResultScreen, ErrorOnLineFortyOfSixtyOpensTheEditorThere) {
  std::vector<std::string> lines = numbered_lines(60);
  // With columns counted from 1, the 2 stands in column 8. HENT 1 is complete before it, so the
  // error is reported there.
  lines[40] = "HENT 1 2 ; fejl";
  set_text(lines);
  // The view and menu while the message is up. They are copied because the editor opens
  // afterwards, and the checks run only when the main loop has ended.
  struct AtTheMessage {
    EditorView view;
    int menu, item;
  } at_message{};
  int wait = 0;
  // This replaces the hook from SetUp, so it must record the screen itself. B and H take the first
  // two waits, and the message is the third.
  frontend.on_wait = [&](const Console& c) {
    waits.push_back(seen_on(c));
    if (++wait == 3) at_message = {p.view, p.CurrentMenu, p.menu(kMainMenu).current};
  };
  // The ESC must not reach the key checks of the run, only the wait for it.
  frontend.script("B", "H", after_polls(1000000), Esc);
  run_main_loop();

  ASSERT_GE(waits.size(), 3u);
  const Seen& message = waits[2];
  EXPECT_THAT(message.title, HasSubstr(" HurtigAssemblering "));
  EXPECT_EQ(message.triangles, std::vector<int>{13});
  EXPECT_EQ(message.status_line, padded("Forkert linieafslutning  Tryk på ESC"));
  EXPECT_EQ(at_message.view.first_line, 33);
  EXPECT_EQ(at_message.view.cursor_row, 7);
  EXPECT_EQ(at_message.view.cursor_col, 7);
  EXPECT_EQ(at_message.menu, kMainMenu);
  EXPECT_EQ(at_message.item, 1);
  // The main loop took Enter by itself: no key was read between the ESC and the editor.
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
  // The status is back at 0, but the place of the error is kept.
  EXPECT_EQ(p.assembly.ErrorLine, 40);
  EXPECT_EQ(p.assembly.ErrorColumn, 8);
}

// A name never defined takes the pupil to the line and column of its first use, not to the end
// of the text, with the message as ever.
TEST_F(AssemblyResultScreen, AnUndefinedNameOpensTheEditorAtItsFirstUse) {
  std::vector<std::string> lines = numbered_lines(40);
  lines[5] = "HENT TAL ; brugt her";
  lines[30] = "UD TAL";
  set_text(lines);
  EditorView at_message{};
  int wait = 0;
  frontend.on_wait = [&](const Console& c) {
    waits.push_back(seen_on(c));
    if (++wait == 3) at_message = p.view;
  };
  frontend.script("B", "H", after_polls(1000000), Esc);
  run_main_loop();

  ASSERT_GE(waits.size(), 3u);
  const Seen& message = waits[2];
  EXPECT_EQ(message.triangles, std::vector<int>{11});
  EXPECT_EQ(message.status_line,
            padded("Label/variabel \"TAL\" er ikke defineret  Tryk på ESC"));
  EXPECT_EQ(at_message.first_line, 0) << "the line was in view already";
  EXPECT_EQ(at_message.cursor_row, 5);
  EXPECT_EQ(at_message.cursor_col, 5) << "on the T of TAL";
}

TEST_F(AssemblyResultScreen, FastAssemblyStoppedWithEscLeavesEditHighlightedAndNoEditor) {
  set_text({"HENT 7", "HENT 7", "HENT 7", "HENT 7", "HENT 7", "HENT 7"});
  // 99 marks the cells that the assembly has not written.
  p.machine.cells.fill(99);
  frontend.script("B", "H", after_polls(3), Esc, Esc);
  run_main_loop();

  ASSERT_EQ(waits.size(), 4u);
  EXPECT_TRUE(waits[2].triangles.empty());
  EXPECT_EQ(waits[2].status_line, padded("Assemblering afbrudt  Tryk på ESC"));
  // The next wait is the main menu's own, with Edit highlighted and nothing else open.
  const Seen& menu = waits[3];
  EXPECT_THAT(menu.title, HasSubstr(" HOVEDMENU "));
  EXPECT_EQ(menu.highlighted_column, 1) << "Edit";
  EXPECT_EQ(menu.status_line, padded(""));
  // Status 2 stays and opens no editor, unlike status 1, which is back at 0 once the main loop has
  // opened it.
  EXPECT_EQ(p.assembly.AssemblyStatus, 2);
  EXPECT_EQ(p.assembly.ErrorLine, 3);
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_EQ(p.menu(kMainMenu).current, 1);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(p.machine.cells[static_cast<std::size_t>(i)], 519) << i;
  for (int i = 4; i < kCellCount; ++i) EXPECT_EQ(p.machine.cells[static_cast<std::size_t>(i)], 99);
}

}  // namespace
}  // namespace breko::testing
