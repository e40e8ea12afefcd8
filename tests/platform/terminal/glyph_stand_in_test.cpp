#include "platform/terminal/glyph_stand_in.h"

#include <gtest/gtest.h>

#include "platform/cp865.h"

namespace breko::terminal {
namespace {

// The dot columns of a Braille character, left to right: 2 bits, 1 = a full column, 0 = top
// and bottom dot only, -1 = an empty column.
std::array<int, 2> dot_columns(char32_t c) {
  const unsigned dots = static_cast<unsigned>(c - 0x2800);
  const auto column = [dots](unsigned full, unsigned ends) {
    const unsigned got = dots & full;
    return got == full ? 1 : got == ends ? 0 : got == 0 ? -1 : 9;
  };
  return {column(0x47, 0x41), column(0xB8, 0x88)};
}

TEST(BinaryStripStandIn, EachNibbleShowsItsFourDigitsInAdjacentDotColumns) {
  for (int n = 0; n < 16; ++n) {
    // The three codes the machine display writes for the nibble n.
    const std::array<std::uint8_t, 3> codes = {static_cast<std::uint8_t>(224 + n / 4),
                                               static_cast<std::uint8_t>(228 + (n % 8) / 2),
                                               static_cast<std::uint8_t>(232 + n % 4)};
    std::vector<int> columns;
    for (const std::uint8_t c : codes) {
      const char32_t shown = binary_strip_character(c);
      ASSERT_GE(shown, 0x2800u);
      ASSERT_LE(shown, 0x28FFu);
      for (const int col : dot_columns(shown)) columns.push_back(col);
    }
    const std::vector<int> expected = {-1, (n >> 3) & 1, (n >> 2) & 1, (n >> 1) & 1, n & 1, -1};
    EXPECT_EQ(columns, expected) << "nibble " << n;
  }
}

GlyphBitmap filled(std::uint16_t row_bits, int first_row, int last_row) {
  GlyphBitmap g{};
  for (int r = first_row; r <= last_row; ++r) g[static_cast<std::size_t>(r)] = row_bits;
  return g;
}

TEST(QuadrantStandIn, QuartersAreSetWhenHalfTheirPixelsAre) {
  EXPECT_EQ(quadrant_character(GlyphBitmap{}), U' ');
  EXPECT_EQ(quadrant_character(filled(0xFF80, 0, 15)), U'█');
  EXPECT_EQ(quadrant_character(filled(0xFF80, 0, 7)), U'▀');
  EXPECT_EQ(quadrant_character(filled(0xFF80, 8, 15)), U'▄');
  EXPECT_EQ(quadrant_character(filled(0xF000, 0, 15)), U'▌');
  EXPECT_EQ(quadrant_character(filled(0x0F80, 0, 15)), U'▐');
  EXPECT_EQ(quadrant_character(filled(0x0F80, 0, 3)), U'▝');   // exactly half of the quarter
  EXPECT_EQ(quadrant_character(filled(0x0F80, 0, 2)), U' ');   // less than half
  EXPECT_EQ(quadrant_character(filled(0xC000, 0, 15)), U'▌');  // columns 0, 1: half of 4
  // A narrow glyph (8 columns, bit 7 unused) fills its right quarters too.
  EXPECT_EQ(quadrant_character(filled(0xFF00, 0, 15)), U'█');
}

TEST(ShownCharacter, OnlyRedefinedCodesGetStandIns) {
  const GlyphBitmap original{};
  const GlyphBitmap other = filled(0xFF80, 8, 15);
  EXPECT_EQ(shown_character(0xE0, original, original), cp865::kGlyphs[0xE0]);  // α
  EXPECT_EQ(shown_character(0xA0, original, original), U'á');
  EXPECT_EQ(shown_character(0xE0, other, original), binary_strip_character(0xE0));
  EXPECT_EQ(shown_character(0xEF, other, original), U'↖');
  EXPECT_EQ(shown_character(0xA0, other, original), U'▄');
  EXPECT_EQ(shown_character(0xEC, other, original), U'▄');  // 236..238 are not strips
  EXPECT_EQ(shown_character(0xA0, other, other), U'á');     // restored is not redefined
}

}  // namespace
}  // namespace breko::terminal
