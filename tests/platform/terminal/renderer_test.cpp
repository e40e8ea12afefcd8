/*
 * Checks the renderer by round trip: text and colours go into a console held in memory, the
 * renderer turns its screen into escape sequences, and a virtual terminal interprets them so that
 * its cells, attributes and cursor can be compared with the console. The renderer sends only
 * differences from what it sent before, so a frame that a test takes must also reach the terminal,
 * or the two drift apart. Console positions count from 1, terminal cells from 0. The colour tests
 * run one body over a table of colour modes, and the last tests cover terminals smaller or larger
 * than the screen and the plain text output.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp865.h"
#include "platform/memory/memory_frontend.h"
#include "support/screen_assert.h"
#include "virtual_terminal.h"

namespace breko::terminal {
namespace {

using namespace breko::literals;

class RendererTest : public ::testing::Test {
 protected:
  void present() { term.apply(renderer.frame(console.screen())); }
  void expect_terminal_shows_console() {
    for (int y = 0; y < kRows; ++y)
      EXPECT_EQ(term.row(y), testing::row_text(console, y + 1)) << "row " << y + 1;
  }

  // Members are built in the order declared: the console takes the frontend in its constructor, so
  // the frontend must stay above it.
  MemoryFrontend frontend;
  Console console{frontend};
  Renderer renderer{ansi_strings(), ColourMode::kAnsi16};
  VirtualTerminal term;
};

TEST_F(RendererTest, TheFirstFrameDrawsEverythingLaterOnesOnlyWhatChanged) {
  console.console_write("Hej med dig"_cp);
  const std::string first = renderer.frame(console.screen());
  term.apply(first);
  expect_terminal_shows_console();
  EXPECT_EQ(renderer.frame(console.screen()), "");  // nothing changed
  console.console_goto(40, 12);
  console.console_write("æ"_cp);
  const std::string second = renderer.frame(console.screen());
  EXPECT_EQ(second.find("Hej"), std::string::npos) << "only the changed cell and the cursor";
  // The cursor sequence puts the row first, while console_goto takes the column first: (40, 12)
  // becomes 12;40, both counted from 1.
  EXPECT_NE(second.find("\x1b[12;40H"), std::string::npos);
  term.apply(second);
  expect_terminal_shows_console();
}

TEST_F(RendererTest, ManyChangesAcrossFramesKeepTheTerminalEqualToTheGrid) {
  present();
  for (int round = 0; round < 30; ++round) {
    console.console_foreground(round % 16);
    console.console_background(round % 8);
    // The steps of 7 and 3 scatter the writes over the screen, overlapping older text. Round 12
    // starts at column 1 + 84 % 80 = 5, row 1 + 36 % 25 = 12; round 11 starts at column 78, so its
    // 12 characters reach the right edge.
    console.console_goto(1 + (round * 7) % 80, 1 + (round * 3) % 25);
    console.console_write("BREKO ═╦║ ½ "_cp);
    if (round % 7 == 0) {
      console.console_window(10, 10, 30, 14);
      console.console_clear();
      // The full window must be back before the next round, whose positions are meant for the
      // whole 80 x 25 screen.
      console.console_window(1, 1, 80, 25);
    }
    present();
    expect_terminal_shows_console();
  }
}

// Text written in PC colours, and the terminal attributes each cell from the left then shows.
struct Paint {
  int fg, bg;
  const char* text;
};
struct ColourCase {
  const char* name;
  ColourMode mode;
  std::vector<Paint> paints;
  // May be longer than the painted text: the extra entries then check cells that were never
  // written, as the true colour case does for 7 on 0.
  std::vector<std::string> shown;
};

std::string described(const VirtualTerminal::Attr& a) {
  return "fg=" + a.fg + " bg=" + a.bg + (a.bold ? " bold" : "") + (a.blink ? " blink" : "") +
         (a.reverse ? " reverse" : "");
}

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because RendererTest already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class RendererColours : public RendererTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RendererColours, ShowEachCellInTheModesColours) {
  const ColourCase& c = GetParam();
  std::string text;
  for (const Paint& paint : c.paints) {
    console.console_foreground(paint.fg);
    console.console_background(paint.bg);
    console.console_write(paint.text);
    text += paint.text;
  }
  Renderer r(ansi_strings(), c.mode);
  term.apply(r.frame(console.screen()));
  // Comparing text.size() bytes with as many cells works because the painted texts are plain
  // ASCII, one byte to a cell.
  EXPECT_EQ(term.row(0).substr(0, text.size()), text);
  for (std::size_t x = 0; x < c.shown.size(); ++x)
    EXPECT_EQ(described(term.cell(static_cast<int>(x), 0).attr), c.shown[x]) << "column " << x;
}

// Every colour on the background of its low three bits. Brown is the cube's AF5F00 (130), not
// ANSI yellow; no index below 16, which users recolour.
ColourCase nearest_in_256() {
  constexpr std::array<int, 16> kNearest = {16, 19, 34, 37, 124, 127, 130, 248,
                                            240, 63, 83, 87, 203, 207, 227, 231};
  ColourCase c{"TheVgaPalettesNearestFixedColoursIn256", ColourMode::kIndexed256, {}, {}};
  for (int i = 0; i < 16; ++i) {
    c.paints.push_back({i, i & 7, "x"});
    // Both indices come from the same table: for i = 14 the background is 14 & 7 = 6, so the cell
    // must show fg=idx227 bg=idx130.
    c.shown.push_back("fg=idx" + std::to_string(kNearest[static_cast<std::size_t>(i)]) +
                      " bg=idx" + std::to_string(kNearest[static_cast<std::size_t>(i & 7)]));
  }
  return c;
}

// PC colours have blue in bit 0 and red in bit 2, ANSI the reverse, so those bits swap: 14 is 8 +
// 6, 6 (110) becomes 3 (011), and the result is ansi11. With eight colours the 8 turns into bold
// instead. The case names become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    RendererTest, RendererColours,
    ::testing::Values(
        ColourCase{"TheVgaPaletteInTrueColour",
                   ColourMode::kTrueColour,
                   {{14, 1, "x"}},
                   {"fg=255,255,85 bg=0,0,170", "fg=170,170,170 bg=0,0,0"}},  // then 7 on 0
        nearest_in_256(),
        // Yellow is ANSI 3, bright; blue ANSI 4; red ANSI 1; brown ANSI 3.
        ColourCase{"AnsiColoursFollowThePcOrder",
                   ColourMode::kAnsi16,
                   {{14, 1, "x"}, {4, 6, "y"}},
                   {"fg=ansi11 bg=ansi4", "fg=ansi1 bg=ansi3"}},
        ColourCase{"BrightIsBoldWhereOnlyEightColoursExist",
                   ColourMode::kAnsi8,
                   {{14, 1, "x"}, {4, 6, "y"}},
                   {"fg=ansi3 bg=ansi4 bold", "fg=ansi1 bg=ansi3"}},
        // 0 on 0 (the FILE status line's name) is shown reversed; 7 on 7 between reversed cells
        // plain.
        ColourCase{"MonochromeUsesReverseBoldAndReversesEqualColours",
                   ColourMode::kMonochrome,
                   {{0, 7, "r"}, {15, 0, "b"}, {0, 0, "h"}, {7, 7, "v"}},
                   {"fg=default bg=default reverse", "fg=default bg=default bold",
                    "fg=default bg=default reverse", "fg=default bg=default"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RendererTest, BlinkingCellsBlink) {
  // Bit 7 asks for blinking, on top of colour 15 in the low four bits.
  console.console_foreground(0x8F);
  console.console_write("!");
  present();
  EXPECT_TRUE(term.cell(0, 0).attr.blink);
}

TEST_F(RendererTest, ARedefinedGlyphRedrawsEveryCellShowingItsCode) {
  console.console_goto(5, 3);
  console.console_write("\xE0\xE0");
  present();
  // Offsets are bytes of UTF-8: column 5 is byte 4 after four spaces, and two α take 4 bytes,
  // whereas the two Braille characters below take 6.
  EXPECT_EQ(term.row(2).substr(4, 4), "αα");
  GlyphBitmap strip{};
  strip[3] = 0xFFFF;
  console.set_glyph(0xE0, strip);
  const std::string frame = renderer.frame(console.screen());
  term.apply(frame);
  EXPECT_EQ(term.row(2).substr(4, 6), "⢈⢈") << "the cells did not change, their glyph did";
  console.set_glyph(0xE0, GlyphBitmap{});  // the host's glyph back
  present();
  EXPECT_EQ(term.row(2).substr(4, 4), "αα");
}

TEST_F(RendererTest, TheCursorIsABlockWhereTheConsoleHasItOrHidden) {
  console.console_goto(10, 5);
  present();
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_TRUE(term.block_cursor);
  EXPECT_EQ(term.x(), 9);
  EXPECT_EQ(term.y(), 4);
  console.console_cursor(false);
  present();
  EXPECT_FALSE(term.cursor_visible);
  console.console_write("abc");  // drawing while hidden does not show it
  present();
  EXPECT_FALSE(term.cursor_visible);
  console.console_cursor(true);
  present();
  EXPECT_TRUE(term.cursor_visible);
  // The three letters written from column 10 leave the cursor at column 13, which is x 12,
  // although it was hidden meanwhile.
  EXPECT_EQ(term.x(), 12);
}

TEST_F(RendererTest, ATooSmallTerminalGetsAMessageAndTheScreenComesBackAfterwards) {
  console.console_write("Edit");
  present();
  const std::string message = renderer.too_small(30, 10);
  term.apply(message);
  EXPECT_FALSE(term.cursor_visible);
  std::string text;
  for (int y = 0; y < 10; ++y) {
    for (int x = 30; x < kColumns; ++x)
      EXPECT_EQ(term.cell(x, y).ch, U' ') << "beyond the width, row " << y;
    const std::string row = term.row(y);
    // Rows are trimmed and joined with one space so that a sentence wrapped over several rows can
    // still be found. On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // yields an empty string.
    text += row.substr(0, row.find_last_not_of(' ') + 1) + " ";
  }
  EXPECT_NE(text.find("Vinduet er for lille til BREKO."), std::string::npos) << text;
  EXPECT_NE(text.find("mindst 80 x 25 tegn, nu er det 30 x 10."), std::string::npos) << text;
  // The console itself has not changed since the last frame, but the message has overwritten the
  // terminal, so the renderer must report work to do.
  EXPECT_TRUE(renderer.changed(console.screen()));
  present();
  expect_terminal_shows_console();
}

TEST_F(RendererTest, TheSizeStaysOnOneLineOfTheTooSmallMessageWhichNamesCtrlC) {
  // Every width from the narrowest that holds its longest word up: the sizes are never split.
  for (int cols = 10; cols < kColumns; ++cols) {
    // A new terminal for each width keeps the text of the previous message out of the search.
    VirtualTerminal small(kColumns, kRows);
    small.apply(renderer.too_small(cols, 24));
    std::string text;
    bool min_size = false, size = false;
    for (int y = 0; y < 24; ++y) {
      const std::string row = small.row(y);
      // The sizes are sought within single rows, since the joined text would also match a size
      // split between two rows.
      min_size = min_size || row.find("80 x 25") != std::string::npos;
      size = size || row.find(std::to_string(cols) + " x 24.") != std::string::npos;
      text += row.substr(0, row.find_last_not_of(' ') + 1) + " ";
    }
    EXPECT_TRUE(min_size) << cols << ": " << text;
    EXPECT_TRUE(size) << cols << ": " << text;
    EXPECT_NE(text.find("Ctrl-C afslutter BREKO."), std::string::npos) << cols << ": " << text;
  }
}

TEST_F(RendererTest, TheMarginsOfACentredScreenAreBlackButInMonochrome) {
  // The margins come from (90 - 80) / 2 = 5 and (30 - 25) / 2 = 2 rounded down, which leaves three
  // rows below the screen.
  constexpr int kCols = 90, kRowsBig = 30;  // the screen at columns 5..84, rows 2..26
  console.console_background(1);
  console.console_write("x");
  for (const ColourMode mode : {ColourMode::kAnsi8, ColourMode::kAnsi16, ColourMode::kIndexed256,
                                ColourMode::kTrueColour, ColourMode::kMonochrome}) {
    Renderer big(ansi_strings(), mode);
    big.set_terminal_size(kCols, kRowsBig);
    VirtualTerminal t(kCols, kRowsBig);
    t.apply(big.frame(console.screen()));
    const std::string black = t.cell(20, 12).attr.bg;  // a cell of the screen in colour 0
    const std::string blue = t.cell(5, 2).attr.bg;
    if (mode != ColourMode::kMonochrome) {
      EXPECT_NE(black, blue) << static_cast<int>(mode);
    }
    // Three corners of the terminal, and the cells that touch the screen on its left, right, top
    // and bottom, where an offset wrong by one would show.
    for (const auto& [x, y] : {std::pair{0, 0}, {89, 29}, {4, 2}, {85, 26}, {45, 1}, {45, 27}, {0, 29}}) {
      SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " cell " << x << "," << y);
      EXPECT_EQ(t.cell(x, y).ch, U' ');
      if (mode == ColourMode::kMonochrome) {
        EXPECT_EQ(t.cell(x, y).attr, VirtualTerminal::Attr{}) << "the terminal's own colours";
      } else {
        EXPECT_EQ(t.cell(x, y).attr.bg, black);
      }
    }
    // Later frames send only what changed: the margins are not painted again.
    console.console_goto(40, 20);
    console.console_write("y");
    // The margins are 90 * 30 - 80 * 25 = 700 cells, so painting them again as spaces would go far
    // beyond this limit.
    EXPECT_LT(big.frame(console.screen()).size(), 100u) << static_cast<int>(mode);
  }
}

TEST_F(RendererTest, TextLinesKeepTheRowsUpToTheCursor) {
  console.console_write("\r\nBREKO afsluttet\r\n\r\n\r\n"_cp);
  renderer.frame(console.screen());
  // The cursor stands at the start of row 5, so four lines come out: the empty first row, the text
  // and two empty rows. Trailing spaces are dropped.
  EXPECT_EQ(renderer.text_lines(console.screen()), "\nBREKO afsluttet\n\n\n");
  console.console_goto(1, 20);
  console.console_write("æ"_cp);
  // The first 17 bytes are the empty line's newline, the 15 characters of the text and its
  // newline.
  EXPECT_EQ(renderer.text_lines(console.screen()).substr(0, 17), "\nBREKO afsluttet\n");
  EXPECT_EQ(renderer.text_lines(console.screen()).back(), '\n');
}

}  // namespace
}  // namespace breko::terminal
