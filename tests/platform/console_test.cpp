/*
 * Drives a Console through an in-memory frontend and checks what reaches the screen cells, the
 * cursor and the key reader. Output tests write text and then read cells back by absolute column
 * and row, while the cursor is given relative to the current window. Input tests put keys in the
 * frontend's script first and then poll or read them, as a read with an empty script throws
 * instead of waiting.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_frontend.h"
#include "support/screen_assert.h"

namespace breko {
namespace {

using testing::row_text;

class ConsoleTest : public ::testing::Test {
 protected:
  // Declared before console, which is built from a reference to it: members are constructed in the
  // order of declaration.
  MemoryFrontend frontend;
  Console console{frontend};
};

TEST_F(ConsoleTest, StartsWithTheWholeScreenGreyOnBlackCursorHome) {
  EXPECT_EQ(console.console_window_corners(), (WindowCorners{1, 1, 80, 25}));
  EXPECT_EQ(console.console_col(), 1);
  EXPECT_EQ(console.console_row(), 1);
  console.console_write("x");
  EXPECT_EQ(console.cell(1, 1), (Cell{'x', 0x07}));
}

TEST_F(ConsoleTest, WindowsAreRelativeAndInvalidOnesIgnored) {
  console.console_window(10, 5, 20, 8);
  EXPECT_EQ(console.console_col(), 1);
  // Column 3, row 2 of a window whose corner is (10, 5) is screen column 10 + 2 = 12 and row 5 + 1
  // = 6.
  console.console_goto(3, 2);
  console.console_write("ab");
  EXPECT_EQ(row_text(console, 6, 12, 13), "ab");
  console.console_window(30, 5, 20, 8);  // x1 > x2
  console.console_window(1, 1, 81, 25);
  EXPECT_EQ(console.console_window_corners(), (WindowCorners{10, 5, 20, 8}));
  console.console_goto(0, 1);   // ignored
  console.console_goto(12, 1);  // outside the window: ignored
  // Still where "ab" left it: column 3 plus two characters. Neither the refused windows nor the
  // refused gotos moved the cursor.
  EXPECT_EQ(console.console_col(), 5);
  EXPECT_EQ(console.console_row(), 2);
}

TEST_F(ConsoleTest, WritingWrapsAtTheRightEdgeAndScrollsTheWindowOnly) {
  console.console_write("outside");
  console.console_window(1, 2, 3, 3);
  console.console_background(1);
  console.console_write("abcdefg");  // "abc" "def" then scroll: "def" "g  "
  EXPECT_EQ(row_text(console, 1, 1, 7), "outside");
  EXPECT_EQ(row_text(console, 2, 1, 4), "def ");
  EXPECT_EQ(row_text(console, 3, 1, 4), "g   ");
  EXPECT_EQ(console.cell(3, 3).background(), 1);  // the new row is blank in the current colours
  EXPECT_EQ(console.cell(4, 3).background(), 0);
  // The scroll leaves the cursor on the window's last row, and "g" has taken column 1 there.
  EXPECT_EQ(console.console_col(), 2);
}

TEST_F(ConsoleTest, ControlCharacters) {
  // CR returns to column 1, so X replaces a, and LF goes down to row 2 in column 2. Y is written
  // there, BS steps back onto it and Z replaces it. Of the four BS after that, two bring the
  // cursor from column 3 to column 1 and two have no effect, so Q lands in column 1.
  console.console_write("abc\rX\nY\bZ\b\b\b\bQ");
  EXPECT_EQ(row_text(console, 1, 1, 3), "Xbc");
  // LF keeps the column; BS stops at the left edge.
  EXPECT_EQ(row_text(console, 2, 1, 3), "QZ ");
  console.console_write("\a");
  EXPECT_EQ(frontend.bells(), 1);
  EXPECT_EQ(row_text(console, 2, 1, 3), "QZ ");
  console.console_write_char('\x11');  // other control codes are drawn
  EXPECT_EQ(row_text(console, 2, 2, 2), "◄");
}

TEST_F(ConsoleTest, GlyphWritingDrawsControlCodes) {
  // BEL, LF and CR each take one cell here instead of acting, so five characters move the cursor
  // from column 1 to 6.
  console.console_write_glyphs(std::string_view("a\a\n\rb", 5));
  EXPECT_EQ(row_text(console, 1, 1, 5), "a•◙♪b");
  EXPECT_EQ(frontend.bells(), 0);
  EXPECT_EQ(console.console_col(), 6);
}

TEST_F(ConsoleTest, NumbersAreRightAlignedAndNeverCut) {
  console.console_write_number(42, 5);
  // A number wider than its field takes the room it needs: six characters in a field of three,
  // directly after the five of the first.
  console.console_write_number(-32768, 3);
  EXPECT_EQ(row_text(console, 1, 1, 11), "   42-32768");
}

TEST_F(ConsoleTest, ClearAndClearEolUseTheCurrentColours) {
  console.console_write("hello");
  console.console_foreground(4);
  console.console_background(7);
  console.console_goto(3, 1);
  console.console_clear_eol();
  EXPECT_EQ(row_text(console, 1, 1, 5), "he   ");
  // The attribute holds the background in its high four bits and the foreground in its low four: 7
  // and 4 give 74h. Clearing reaches column 80 and leaves the cursor in column 3.
  EXPECT_EQ(console.cell(80, 1), (Cell{' ', 0x74}));
  EXPECT_EQ(console.console_col(), 3);
  console.console_window(2, 2, 3, 3);
  console.console_clear();
  EXPECT_EQ(console.cell(2, 2).attr, 0x74);
  EXPECT_EQ(console.cell(1, 2).attr, 0x07);
}

TEST_F(ConsoleTest, ForegroundAboveFifteenBlinksAndPlainForegroundStopsIt) {
  // Adding 16 to a colour asks for blinking, so 31 is blinking white. The next plain colour must
  // clear it again.
  console.console_foreground(15 + 16);
  console.console_write("a");
  console.console_foreground(15);
  console.console_write("b");
  EXPECT_TRUE(console.cell(1, 1).blink());
  EXPECT_FALSE(console.cell(2, 1).blink());
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
  frontend.script("a", F1);
  EXPECT_EQ(console.console_read_key(), 'a');
  EXPECT_EQ(console.console_read_key(), 0);
  EXPECT_TRUE(console.console_key_pressed());  // the second half waits
  EXPECT_EQ(console.console_read_key(), 0x3B);
  EXPECT_FALSE(console.console_key_pressed());
  EXPECT_THROW(console.console_read_key(), KeysExhausted);
}

TEST_F(ConsoleTest, DelayedKeysArriveAfterTheGivenNumberOfPolls) {
  // Three polls answer no and the fourth answers yes.
  frontend.script(after_polls(3), Esc);
  EXPECT_FALSE(console.console_key_pressed());
  EXPECT_FALSE(console.console_key_pressed());
  EXPECT_FALSE(console.console_key_pressed());
  EXPECT_TRUE(console.console_key_pressed());
  EXPECT_EQ(console.console_read_key(), 27);
}

TEST_F(ConsoleTest, BreakWhileCheckingEndsAtTheNextReadAfterCaretC) {
  int ended = 0;
  console.set_break_handler([&] {
    ++ended;
    // The handler leaves by an exception, so the read never returns a key to its caller.
    throw std::runtime_error("ended");
  });
  frontend.script(CtrlBreak);
  EXPECT_THROW(console.console_read_key(), std::runtime_error);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(row_text(console, 1, 1, 3), "^C ");
  EXPECT_EQ(console.console_row(), 2);
}

TEST_F(ConsoleTest, BreakWithCheckingOffIsKeyThree) {
  console.console_break_check(false);
  frontend.script(CtrlBreak);
  EXPECT_EQ(console.console_read_key(), 3);
}

}  // namespace
}  // namespace breko
