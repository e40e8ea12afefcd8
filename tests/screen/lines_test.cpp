/*
 * Checks the key readers together with the rows they redraw: the display mode, the memory window,
 * the status row and the help line. Keys are queued on the scripted frontend and then read one at
 * a time, so each reader's return value, beeps and leftover keys can be counted. An extended key
 * takes two reads: read_key gives 0 and read_extended_key then gives the scan code. Expected texts
 * are for fixed columns, with the memory window as two columns of 16 cells in rows 6 to 21.
 */
#include <gtest/gtest.h>

#include "screen/key_readers.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class Lines : public ProgramTest {
 protected:
  void SetUp() override { start(); }
};

TEST_F(Lines, TabCyclesTheDisplayAndRedrawsRegistersAndCells) {
  p.machine.A = 522;
  p.machine.P = 7;
  p.machine.cells[0] = 522;
  p.machine.cells[31] = -1;
  frontend.script(Tab);
  // Tab switches the display inside the reader and is still handed on to the caller.
  EXPECT_EQ(read_key(p), 9);
  EXPECT_EQ(p.display.mode, DisplayMode::kSymb);
  EXPECT_EQ(row_text(console, 7, 29, 40), "        522 ");
  EXPECT_EQ(row_text(console, 10, 35, 40), "    7 ");
  // 522 is 2 * 256 + 10, shown as instruction 2, HENT, with operand 10. In the row below, -1 has
  // 255 in both bytes; no instruction has that code, so stars take the place of the name.
  EXPECT_EQ(row_text(console, 6, 49, 60), "  HENT  10  ");
  EXPECT_EQ(row_text(console, 21, 68, 79), "  **** 255  ");
  EXPECT_EQ(row_text(console, 23, 63, 79), "TAB: bin symb dec");
  // Columns 68, 72 and 77 hold the first letters of bin, symb and dec; only the current mode is
  // reversed.
  EXPECT_EQ(console.cell(72, 23).attr, 0x70);
  EXPECT_EQ(console.cell(68, 23).attr, 0x07);
  frontend.script(Tab);
  read_key(p);
  EXPECT_EQ(row_text(console, 6, 49, 60), "       522  ");
  EXPECT_EQ(row_text(console, 21, 68, 77), "        -1");
  EXPECT_EQ(console.cell(77, 23).attr, 0x70);
  EXPECT_EQ(console.cell(72, 23).attr, 0x07);
  frontend.script(Tab);
  read_key(p);
  EXPECT_EQ(p.display.mode, DisplayMode::kBin);
  EXPECT_EQ(console.cell(49, 6).ch, 224);  // 522 = 0000 0010 0000 1010
  EXPECT_EQ(console.cell(68, 23).attr, 0x70);
  EXPECT_EQ(console.cell(77, 23).attr, 0x07);
}

// An address as the memory window shows it, right-aligned in four cells with its colon: 7 gives "
// 7:" and 224 gives "224:". More than three digits would make the subtraction wrap around.
std::string label(int n) {
  std::string s = std::to_string(n) + ":";
  return std::string(4 - s.size(), ' ') + s;
}

// Scroll keys: MemoryTop before, the key, MemoryTop after.
struct ScrollCase {
  int top_before;
  ScriptKey key;
  int top_after;
};

// A file name as long as the host allows (or longer, from a crafted recovery file) ends with
// the status row: nothing runs on over the frame and the cells below.
TEST_F(Lines, TheFileNameIsCutAtTheEndOfTheStatusRow) {
  const std::string row5 = row_text(console, 5, 1, 80);
  for (const std::size_t length : {std::size_t{255}, std::size_t{5000}}) {
    p.CurrentFileName = std::string(length, 'N');
    p.CurrentMenu = kFileMenu;
    clear_status(p);
    EXPECT_EQ(row_text(console, 4, 1, 80), "C:" + std::string(78, 'N')) << length;
    EXPECT_EQ(row_text(console, 5, 1, 80), row5) << length;
  }
}

TEST_F(Lines, ScrollKeysMoveTheMemoryWindowWithinItsEnds) {
  // With 32 of 256 cells shown, the top can be at most 224. Arrows move by 1 and pages by 16, cut
  // off at the ends: PgDn from 220 would reach 236 and stops at 224, PgUp from 10 stops at 0.
  const ScrollCase cases[] = {
      {0, Up, 0},         {224, Down, 224},   {5, Down, 6},   {5, Up, 4},
      {220, PgDn, 224},   {10, PgUp, 0},      {100, PgUp, 84}, {100, PgDn, 116},
      {100, CtrlPgUp, 0}, {100, CtrlPgDn, 224},
  };
  for (const auto& c : cases) {
    p.display.MemoryTop = c.top_before;
    frontend.script(c.key);
    ASSERT_EQ(read_key(p), 0);
    EXPECT_EQ(read_extended_key(p), c.key.scan);
    EXPECT_EQ(p.display.MemoryTop, c.top_after) << c.top_before << " key " << int(c.key.scan);
    EXPECT_EQ(row_text(console, 6, 44, 47), label(c.top_after));
    EXPECT_EQ(row_text(console, 21, 63, 66), label(c.top_after + 31));
  }
}

TEST_F(Lines, ScrollingAtTheEndStillRedrawsTheRows) {
  // Spoils the colon of the first address label, so that only a real redraw can bring it back
  // although the window does not move.
  console.console_goto(47, 6);
  console.console_write(">");
  frontend.script(Up);
  read_key(p);
  read_extended_key(p);
  EXPECT_EQ(row_text(console, 6, 47, 47), ":");
}

TEST_F(Lines, OtherExtendedKeysDrawNothing) {
  const Screen before = console.screen();
  frontend.script(F1, Home, Del);
  for (int i = 0; i < 3; ++i) {
    read_key(p);
    read_extended_key(p);
  }
  EXPECT_EQ(console.screen().cells, before.cells);
}

TEST_F(Lines, WaitEscapeIgnoresEverythingButEsc) {
  // The extended key with scan code 27 must not pass for ESC, whose character code is 27.
  frontend.script(Up, F1, extended(27), "a", Enter, Space, Esc, "after");
  wait_escape(p);
  EXPECT_EQ(frontend.keys_left(), 5u) << "it reads up to the ESC and no further";
}

TEST_F(Lines, AskYesNoTakesJNYAndBeepsOnTheRest) {
  const std::pair<const char*, bool> answers[] = {{"j", true}, {"J", true}, {"y", true},
                                                  {"Y", true}, {"n", false}, {"N", false}};
  for (const auto& [k, yes] : answers) {
    frontend.reset_bells();
    frontend.script(Up, "x", Enter, k);
    EXPECT_EQ(ask_yes_no(p), yes) << k;
    // Up, x and Enter give one beep each: an extended key is read whole and does not beep for both
    // of its halves.
    EXPECT_EQ(frontend.bells(), 3);
  }
}

TEST_F(Lines, WaitAnyKeyReadsAnExtendedKeyWhole) {
  frontend.script(F1, "x");
  wait_any_key(p);
  EXPECT_EQ(frontend.keys_left(), 1u);
  EXPECT_EQ(read_key(p), 'x') << "nothing of F1 is left for the next reader";
}

TEST_F(Lines, HelpLineIsALightBarAndComesBack) {
  show_help_line(p, "ESC: retur til hovedmenu");
  // The bar reaches column 80 although the text has only 24 characters.
  EXPECT_EQ(console.cell(80, 24).attr, 0x70);
  clear_help_line(p);
  EXPECT_EQ(console.cell(1, 24), (Cell{' ', 0x07}));
  // Clearing blanks the row but the text is remembered, so the redraw needs no argument.
  redraw_help_line(p);
  EXPECT_EQ(row_text(console, 24, 1, 24), "ESC: retur til hovedmenu");
}

TEST_F(Lines, StatusTextIsReversedAndCutToEighty) {
  show_status(p, "kort");
  // Unlike the help line, only the four cells of the text are reversed; the fifth keeps the normal
  // colours.
  EXPECT_EQ(console.cell(4, 4).attr, 0x70);
  EXPECT_EQ(console.cell(5, 4).attr, 0x07);
  show_status(p, std::string(90, 'x'));
  EXPECT_EQ(row_text(console, 4), std::string(80, 'x'));
}

}  // namespace
}  // namespace breko::testing
