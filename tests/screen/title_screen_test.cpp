/*
 * Runs the start-up title screen on an in-memory console and inspects a copy of the screen taken
 * while it waits for its key. Before each fixture test, every one of the 256 glyph slots gets its
 * own marker bitmap, so a slot shows whether the title screen loaded it, left it alone or put it
 * back. The copy holds the state during the wait; the console itself holds the state after the
 * key. The last two tests need no console and check the glyph tables and lettering directly.
 */
#include "screen/title_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp865.h"
#include "platform/key_codes.h"
#include "platform/memory/memory_frontend.h"
#include "platform/terminal/glyph_stand_in.h"
#include "support/screen_assert.h"

namespace breko {
namespace {

using namespace breko::literals;
using testing::row_text;

// Keeps a copy of the screen as it is when the title screen waits for its key, then gives the
// key.
class SnapshotFrontend : public Frontend {
 public:
  void poll(Console&) override {}
  void wait(Console& console) override {
    // Only the first wait is copied, so a test that shows the screen again must reset `waiting` in
    // between.
    if (!waiting) waiting = console.screen();
    // A break takes precedence over a scan code, and scan 0 stands for an ordinary key, the blank.
    if (break_instead) {
      console.push_break();
    } else if (scan != 0) {
      console.push_extended(scan);
    } else {
      console.push_key(' ');
    }
  }
  void bell() override {}

  std::optional<Screen> waiting;
  std::uint8_t scan = 0;
  bool break_instead = false;
};

// The largest value is 255 * 7 + 1 = 1786, which fits 16 bits, so no two codes share a marker;
// code 0 gives 1, so no marker is blank.
GlyphBitmap marker(int code) {
  GlyphBitmap g{};
  g[0] = static_cast<std::uint16_t>(code * 7 + 1);  // a different bitmap for every code
  return g;
}

class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int code = 0; code < 256; ++code)
      console.set_glyph(static_cast<std::uint8_t>(code), marker(code));
  }
  void show(std::uint8_t display_kind) {
    ConsoleHost host(console, display_kind);
    show_startup_screen(console, host);
    ASSERT_TRUE(frontend.waiting.has_value());
  }
  // May be read only after show() has filled `waiting`.
  const Screen& shown() const { return *frontend.waiting; }
  // Takes 1-based rows and columns, both ends included, while Screen::at counts from 0: text(24,
  // 64, 78) reads x 63 to 77 at y 23.
  std::string text(int row, int col1, int col2) const {
    std::string s;
    for (int x = col1; x <= col2; ++x)
      cp865::append_utf8(s, cp865::kGlyphs[shown().at(x - 1, row - 1).ch]);
    return s;
  }

  SnapshotFrontend frontend;
  Console console{frontend};
};

TEST_F(TitleScreenTest, ShowsNameSubtitleEmblemAndPromptOnBlue) {
  show(2);
  for (const Cell& c : shown().cells) ASSERT_EQ(c.background(), 1);
  // The large letters as a terminal shows them: the glyphs the program loaded into the screen
  // as their nearest quadrant characters, the other codes as themselves.
  std::array<std::string, 3> look;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < kTitleWidth; ++i) {
      // Both cell and bitmap must come from the copy, because after show() the console has its
      // markers back.
      const Cell& c = shown().at(kTitleColumn - 1 + i, kTitleRow - 1 + r);
      const bool redefined = c.ch >= kTitleGlyphFirst && c.ch < kTitleGlyphFirst + kTitleGlyphCount;
      cp865::append_utf8(look[static_cast<std::size_t>(r)],
                         redefined ? terminal::quadrant_character(shown().glyphs[c.ch])
                                   : cp865::kGlyphs[c.ch]);
      EXPECT_EQ(c.foreground(), 11);
    }
  EXPECT_EQ(look[0], "█▀▀▀▙ █▀▀▀▙ █▀▀▀▀ █ ▗▟▘ ▟▀▀▀▙");
  EXPECT_EQ(look[1], "█▀▀▀█ █▀▜▛▘ █▀▀▀  █▟█▖  █   █");
  EXPECT_EQ(look[2], "█▄▄▄▛ █  ▜▙ █▄▄▄▄ █  ▜▙ ▜▄▄▄▛");
  // The 22 blanks also pin kTitleColumn at 23, since they cover columns 1 to kTitleColumn - 1.
  EXPECT_EQ(text(kTitleRow, 1, kTitleColumn - 1), std::string(22, ' '));
  EXPECT_EQ(text(8, 1, 23), std::string(23, ' '));
  EXPECT_EQ(text(8, 24, 49), "B I N Æ R    M A S K I N E");
  // Column 24 of row 8, the first letter of the subtitle.
  EXPECT_EQ(shown().at(23, 7).foreground(), 11);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 4; ++j) {
      const Cell& c = shown().at(kEmblemColumn - 1 + j, kEmblemRow - 1 + i);
      // The emblem's codes run row by row, four to a row: the last cell, i = 5 and j = 3, holds
      // kEmblemFirstCode + 23.
      EXPECT_EQ(c.ch, kEmblemFirstCode + 4 * i + j);
      EXPECT_EQ(c.foreground(), 7);
    }
  }
  EXPECT_EQ(text(24, 64, 78), "TRYK PÅ EN TAST");
  EXPECT_EQ(shown().at(63, 23).foreground(), 11);
}

TEST_F(TitleScreenTest, TheLetteringUsesTheSeventeenLetterCodesAndBlockCharacters) {
  std::set<int> letter_codes;
  for (int r = 0; r < 3; ++r)
    for (const char ch : title_letter_row(r)) {
      // Where char is signed, 0xDB would read as -37 and land in the branch for blanks.
      const int c = static_cast<unsigned char>(ch);
      if (c >= kTitleGlyphFirst) {
        // Codes from the emblem's first one on must be block characters, so an emblem code in the
        // lettering fails here.
        if (c < kEmblemFirstCode)
          letter_codes.insert(c);
        else
          EXPECT_TRUE(c == 0xDB || c == 0xDC || c == 0xDD || c == 0xDE || c == 0xDF) << c;
      } else {
        EXPECT_EQ(c, ' ');
      }
    }
  // Only codes of the letter range enter the set, so equal sizes mean that each of them is used at
  // least once.
  EXPECT_EQ(letter_codes.size(), static_cast<std::size_t>(kEmblemFirstCode - kTitleGlyphFirst));
}

TEST_F(TitleScreenTest, LoadsTheSetForTheDisplayKindWhileShown) {
  for (const int kind_number : {0, 1, 2, 3}) {
    const auto kind = static_cast<std::uint8_t>(kind_number);
    // Without this the copy from the previous kind would stay and be compared with the wrong
    // table.
    frontend.waiting.reset();
    show(kind);
    // Kinds 2 and 3 take the wide set, 0 and 1 the narrow one.
    const TitleGlyphTable& table = title_glyphs(kind >= 2);
    for (int i = 0; i < kTitleGlyphCount; ++i)
      EXPECT_EQ(shown().glyphs[static_cast<std::size_t>(kTitleGlyphFirst + i)],
                table[static_cast<std::size_t>(i)])
          << "kind " << int{kind} << " code " << kTitleGlyphFirst + i;
    // These two codes must still carry their markers, so the load did not touch them.
    EXPECT_EQ(shown().glyphs[159], marker(159));
    EXPECT_EQ(shown().glyphs[201], marker(201));
  }
}

TEST_F(TitleScreenTest, AfterTheKeyTheScreenIsBlackAndTheHostGlyphsAreBack) {
  show(1);  // monochrome: the same colour numbers, the narrow set
  for (const Cell& c : console.screen().cells) {
    ASSERT_EQ(c.ch, ' ');
    ASSERT_EQ(c.background(), 0);
  }
  EXPECT_EQ(console.background(), 0);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(console.glyph(static_cast<std::uint8_t>(code)), marker(code)) << code;
}

TEST_F(TitleScreenTest, AnExtendedKeyIsTakenWholeSoNoScanCodeReachesTheMenu) {
  frontend.scan = scan::kDown;  // 50h, "P": Print in the main menu
  show(2);
  // An extended key is read as a zero followed by its scan code; if only the zero were taken, the
  // scan code would still count as a waiting key.
  EXPECT_FALSE(console.console_key_pressed());
}

TEST_F(TitleScreenTest, CtrlBreakWhileWaitingEndsTheProgram) {
  struct Ended {};
  frontend.break_instead = true;
  // The exception unwinds out of the wait, and its local type keeps any other exception from
  // satisfying the expectation.
  console.set_break_handler([] { throw Ended{}; });
  ConsoleHost host(console, 2);
  EXPECT_THROW(show_startup_screen(console, host), Ended);
}

TEST(TitleGlyphs, DrawOnlyTheColumnsOfTheirCellWidth) {
  for (const bool wide : {false, true}) {
    // Columns fill a row from its high bit: 0x007F leaves nine of the 16 bits for drawing, 0x00FF
    // leaves eight.
    const std::uint16_t outside = wide ? 0x007F : 0x00FF;
    for (const GlyphBitmap& g : title_glyphs(wide))
      for (const std::uint16_t row : g) EXPECT_EQ(row & outside, 0) << (wide ? "wide" : "narrow");
  }
}

// The terminal shows each redefined cell as its nearest quadrant character: the large letters
// must still read there.
TEST(TitleGlyphs, TheLetteringReadsInATerminal) {
  const TitleGlyphTable& table = title_glyphs(true);
  std::array<std::string, 3> rows;
  for (int r = 0; r < 3; ++r)
    for (const char ch : title_letter_row(r)) {
      const int c = static_cast<unsigned char>(ch);
      const bool redefined = c >= kTitleGlyphFirst && c < kTitleGlyphFirst + kTitleGlyphCount;
      cp865::append_utf8(rows[static_cast<std::size_t>(r)],
                         redefined ? terminal::quadrant_character(
                                         table[static_cast<std::size_t>(c - kTitleGlyphFirst)])
                                   : cp865::kGlyphs[static_cast<std::size_t>(c)]);
    }
  EXPECT_EQ(rows[0], "█▀▀▀▙ █▀▀▀▙ █▀▀▀▀ █ ▗▟▘ ▟▀▀▀▙");
  EXPECT_EQ(rows[1], "█▀▀▀█ █▀▜▛▘ █▀▀▀  █▟█▖  █   █");
  EXPECT_EQ(rows[2], "█▄▄▄▛ █  ▜▙ █▄▄▄▄ █  ▜▙ ▜▄▄▄▛");

  std::string emblem;
  for (int i = 0; i < 24; ++i) {
    cp865::append_utf8(
        emblem, terminal::quadrant_character(
                    table[static_cast<std::size_t>(kEmblemFirstCode - kTitleGlyphFirst + i)]));
    // Breaks the line after i = 3, 7 and so on up to 23, giving six lines of four characters.
    if (i % 4 == 3) emblem += "\n";
  }
  EXPECT_EQ(emblem, "▄▙▟▄\n▟██▙\n▟██▙\n▟██▙\n▟██▙\n▟██▙\n");
}

}  // namespace
}  // namespace breko
