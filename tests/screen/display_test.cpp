/*
 * Checks the bitmaps of the binary glyphs and what the draw functions put on the console for
 * memory cells, registers and the output screen. The glyph tests call the builders directly. The
 * Display tests start the program, assign machine or display state, call a draw function and read
 * the console back. GlyphLifecycle follows the console's glyphs through start and restore.
 */
#include "screen/display.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

// Rows worked out by hand from the glyph formula: (set, code, row, bits).
struct GlyphRow {
  bool wide;
  int code;
  int row;
  std::uint16_t bits;
};

TEST(BinaryGlyphs, RowsAgreeWithValuesWorkedOutByHand) {
  const GlyphRow rows[] = {
      {false, 224, 0, 0x00FF},  // an empty row keeps only the fill
      {false, 224, 1, 0x30FF},  // 0 0: ((6<<6 | 6<<1) >> 4) << 9
      {false, 231, 2, 0xC6FF},  // 1 1 through window 1: ((6<<6 | 6<<1) >> 2) << 9
      {true, 224, 2, 0x303F},   // ((6<<8 | 6<<1) >> 4) << 7
      {true, 235, 2, 0x023F},   // window 2, 1 1: (2<<8 | 2<<1) << 7, cut to 16 bits
      {false, 239, 1, 0xF0FF},  // the arrow: 78h << 9
      {true, 239, 2, 0xF83F},   // 1F0h << 7
      {true, 239, 9, 0x01BF},   // 03h << 7
  };
  for (const auto& r : rows) {
    // Codes run four to a window from 224, so 231 gives window 7 / 4 = 1 and bit pair 7 % 4 = 3.
    // Code 239 lies past the three windows and has its own builder.
    const GlyphBitmap g = r.code == 239 ? arrow_glyph(r.wide)
                                        : pair_glyph(r.wide, (r.code - 224) / 4, (r.code - 224) % 4);
    EXPECT_EQ(g[static_cast<std::size_t>(r.row)], r.bits)
        << (r.wide ? "wide " : "narrow ") << r.code << " row " << r.row;
  }
}

TEST(BinaryGlyphs, NibbleGlyphsNameThreeShiftedWindows) {
  const auto g = nibble_glyphs();
  // The three cells show overlapping bit pairs of the nibble: 5 = 0101 gives 01, 10 and 01, hence
  // 224 + 1, 228 + 2 and 232 + 1.
  EXPECT_EQ(g[5], std::string({char(225), char(230), char(233)}));
  EXPECT_EQ(g[0], std::string({char(224), char(228), char(232)}));
  EXPECT_EQ(g[15], std::string({char(227), char(231), char(235)}));
}

class Display : public ProgramTest {
 protected:
  void SetUp() override { start(); }
  // With MemoryTop 0, cell 3 is read from row 9, columns 49 to 60; offsets from 16 on use the
  // right-hand column. The cell must lie in the 32-cell window, since the modulo would map others
  // onto a wrong row.
  std::string field(int n) {
    const int offset = n - p.display.MemoryTop;
    const int col = offset < 16 ? 49 : 68;
    return row_text(console, offset % 16 + 6, col, col + 11);
  }
};

// Value formats: the word, its symb field, its dec field (12 cells each).
TEST_F(Display, SymbolicAndDecimalFormats) {
  // The symbolic form splits the word into two bytes: 522 = 2 * 256 + 10 reads HENT 10. The high
  // bytes 255, 13 and 128 have no name and show asterisks.
  const std::tuple<std::int32_t, const char*, const char*> cases[] = {
      {522, "  HENT  10  ", "       522  "},
      {-1, "  **** 255  ", "        -1  "},
      {3328, "  ****   0  ", "      3328  "},
      {-32768, "  ****   0  ", "    -32768  "},
      {0, "  TOM    0  ", "         0  "},
  };
  for (const auto& [word, symb, dec] : cases) {
    p.machine.cells[3] = word;
    p.display.mode = DisplayMode::kSymb;
    refresh_cell(p, 3);
    EXPECT_EQ(field(3), symb) << word;
    p.display.mode = DisplayMode::kDec;
    refresh_cell(p, 3);
    EXPECT_EQ(field(3), dec) << word;
  }
}

TEST_F(Display, BinaryWordsTakeTwelveCells) {
  p.machine.cells[1] = -1;
  refresh_cell(p, 1);
  // Four nibbles of three cells fill columns 49 to 60, so a step of 3 lands on the first cell of
  // each nibble.
  for (int col = 49; col < 61; col += 3) {
    EXPECT_EQ(console.cell(col, 7).ch, 227);
    EXPECT_EQ(console.cell(col + 1, 7).ch, 231);
    EXPECT_EQ(console.cell(col + 2, 7).ch, 235);
  }
  p.machine.P = 255;
  p.machine.A = -1;
  draw_register_p(p);
  draw_register_a(p);
  // P is shown as eight bits, two nibbles in six cells, while A takes all twelve.
  for (int col = 35; col < 41; col += 3) EXPECT_EQ(console.cell(col, 10).ch, 227);
  for (int col = 29; col < 41; col += 3) EXPECT_EQ(console.cell(col + 2, 7).ch, 235);
}

TEST_F(Display, RegistersInSymbAndDecAreDecimal) {
  p.machine.A = -32768;
  p.machine.P = 200;
  for (const auto mode : {DisplayMode::kSymb, DisplayMode::kDec}) {
    p.display.mode = mode;
    draw_register_a(p);
    draw_register_p(p);
    EXPECT_EQ(row_text(console, 7, 28, 41), "│     -32768 │");
    EXPECT_EQ(row_text(console, 10, 34, 41), "│  200 │");
  }
}

TEST_F(Display, RefreshCellDrawsOnlyTheCellsInTheWindow) {
  p.display.MemoryTop = 10;
  p.display.mode = DisplayMode::kDec;
  p.machine.cells[26] = 77;
  const Screen before = console.screen();
  // The window holds cells 10 to 41, so 42 and 9 are the nearest cells outside it.
  refresh_cell(p, 10 + 32);
  refresh_cell(p, -3);
  refresh_cell(p, 9);
  EXPECT_EQ(console.screen().cells, before.cells);
  refresh_cell(p, 26);
  EXPECT_EQ(row_text(console, 6, 68, 77), "        77") << "the field's last two cells are not written";
  EXPECT_EQ(console.cell(68, 6).attr, 0x17);
  // The label still reads 16 from the draw at MemoryTop 0; a redrawn one would read 26.
  EXPECT_EQ(row_text(console, 6, 63, 67), " 16:│") << "labels and markers are not written";
}

TEST_F(Display, TheLastWindowShowsCellsUpTo255) {
  p.display.MemoryTop = 224;
  for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kWhole);
  EXPECT_EQ(row_text(console, 6, 44, 47), "224:");
  EXPECT_EQ(row_text(console, 6, 63, 66), "240:");
  // The field is compared with itself, so only the label and the frame are asserted here.
  EXPECT_EQ(row_text(console, 21, 63, 80), "255:│" + row_text(console, 21, 68, 79) + "│");
}

TEST_F(Display, OutputScreenDrawsTheUsedLines) {
  p.display.output.next_line = 1;
  draw_output_screen(p);
  for (int row = 15; row <= 20; ++row) EXPECT_EQ(row_text(console, row, 28, 40), std::string(13, ' '));
  for (int n = 1; n <= 6; ++n) p.display.output.lines[static_cast<std::size_t>(n)] = "line " + std::to_string(n);
  p.display.output.next_line = 7;
  draw_output_screen(p);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(row_text(console, 14 + n, 28, 33), "line " + std::to_string(n));
  EXPECT_EQ(console.cell(28, 15).attr, 0x27);
  EXPECT_EQ(console.cell(27, 15).attr, 0x60);
}

// Has no SetUp that starts the program, because the host glyph must be in the console before start
// saves it.
class GlyphLifecycle : public ProgramTest {};

TEST_F(GlyphLifecycle, TheHostGlyphsAreSavedAndGivenBack) {
  GlyphBitmap host_glyph{};
  host_glyph[3] = 0x1234;
  console.set_glyph(230, host_glyph);
  start(1);
  EXPECT_EQ(p.display.GlyphSave[230 - 224], host_glyph);
  EXPECT_EQ(console.glyph(230), pair_glyph(false, 1, 2));
  restore_binary_glyphs(p);
  EXPECT_EQ(console.glyph(230), host_glyph);
  EXPECT_EQ(console.glyph(239), GlyphBitmap{});
}

}  // namespace
}  // namespace breko::testing
