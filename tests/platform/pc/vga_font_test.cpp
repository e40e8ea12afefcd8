#include "platform/pc/vga_font.h"

#include <gtest/gtest.h>

#include <bit>

#include "platform/cp865.h"
#include "platform/memory/memory_frontend.h"

namespace breko {
namespace {

using namespace breko::literals;

int ink(const GlyphBitmap& g) {
  int n = 0;
  for (const auto row : g) n += std::popcount(static_cast<unsigned>(row));
  return n;
}

std::uint8_t cp(std::string_view one) { return static_cast<std::uint8_t>(one[0]); }

TEST(VgaFont, EveryCodeButTheBlanksHasAGlyph) {
  const auto& font = vga_font();
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(ink(font[static_cast<std::size_t>(code)]) == 0, blank) << "code " << code;
  }
}

TEST(VgaFont, NoTwoVisibleCodesLookAlike) {
  // A glyph taken twice would mean a character looked up wrongly.
  const auto& font = vga_font();
  for (int a = 1; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b)
      if (a != 0x20 && b != 0x20 && b != 0xFF) {
        EXPECT_NE(font[static_cast<std::size_t>(a)], font[static_cast<std::size_t>(b)]) << a << " and " << b;
      }
}

TEST(VgaFont, LetterAHasTheVgaShape) {
  const GlyphBitmap a = {0x0000, 0x0000, 0x1000, 0x3800, 0x6C00, 0xC600, 0xC600, 0xFE00,
                         0xC600, 0xC600, 0xC600, 0xC600, 0x0000, 0x0000, 0x0000, 0x0000};
  EXPECT_EQ(vga_font()['A'], a);
}

TEST(VgaFont, DanishLettersAreTheirOwnGlyphs) {
  // å, ø and Ø come from the second font: each must differ from its base letter and from the
  // others, and keep to the 8 font columns.
  const auto& font = vga_font();
  const std::pair<std::string_view, char> letters[] = {
      {"æ"_cp, 'a'}, {"ø"_cp, 'o'}, {"å"_cp, 'a'}, {"Æ"_cp, 'A'}, {"Ø"_cp, 'O'}, {"Å"_cp, 'A'}};
  for (const auto& [letter, base] : letters) {
    const GlyphBitmap& g = font[cp(letter)];
    EXPECT_NE(g, font[static_cast<std::uint8_t>(base)]);
    EXPECT_GT(ink(g), ink(font[static_cast<std::uint8_t>(base)]) / 2);
    for (const auto row : g) EXPECT_EQ(row & 0x00FF, 0);
  }
  // Å is A with a ring: the same lower rows, ink above the letter.
  const GlyphBitmap& ring_a = font[cp("Å"_cp)];
  EXPECT_NE(ring_a[0] | ring_a[1], 0);
  EXPECT_EQ(ring_a[11], font['A'][11]);
}

TEST(VgaFont, LineAndBlockCharactersFillTheNinthColumn) {
  const auto& font = vga_font();
  for (int code = 0; code < 256; ++code) {
    const GlyphBitmap& g = font[static_cast<std::size_t>(code)];
    for (std::size_t r = 0; r < g.size(); ++r) {
      const bool eighth = (g[r] & 0x0100) != 0, ninth = (g[r] & 0x0080) != 0;
      if (code >= 0xC0 && code <= 0xDF)
        EXPECT_EQ(ninth, eighth) << "code " << code << " row " << r;
      else
        EXPECT_FALSE(ninth) << "code " << code << " row " << r;
      EXPECT_EQ(g[r] & 0x007F, 0);
    }
  }
  // ═ is two full rows of 9 pixels; ─ one; █ all 16.
  EXPECT_EQ(font[cp("═"_cp)][6], 0xFF80);
  EXPECT_EQ(font[cp("═"_cp)][7], 0x0000);
  EXPECT_EQ(font[cp("═"_cp)][8], 0xFF80);
  EXPECT_EQ(ink(font[cp("─"_cp)]), 9);
  EXPECT_EQ(ink(font[cp("█"_cp)]), 9 * 16);
}

TEST(VgaFont, TheLowSymbolsIncludeBothPointers) {
  // 10h and 11h, which no font has as such, are the solid triangles: 10h points right from
  // the left edge, 11h points left and leaves the first column blank.
  const auto& font = vga_font();
  unsigned left = 0, right = 0;
  for (const auto row : font[0x10]) left |= row;
  for (const auto row : font[0x11]) right |= row;
  EXPECT_TRUE(left & 0x8000);
  EXPECT_FALSE(right & 0x8000);
  EXPECT_TRUE(right & 0x0200);
}

TEST(VgaFont, NineColumnGlyphFollowsTheCodeNotTheShape) {
  std::array<std::uint8_t, 16> rows{};
  rows[3] = 0xFF;
  rows[4] = 0xFE;
  EXPECT_EQ(nine_column_glyph(0xC4, rows)[3], 0xFF80);
  EXPECT_EQ(nine_column_glyph(0xC4, rows)[4], 0xFE00);
  EXPECT_EQ(nine_column_glyph(0x2D, rows)[3], 0xFF00);
  EXPECT_EQ(nine_column_glyph(0xDF, rows)[3], 0xFF80);
  EXPECT_EQ(nine_column_glyph(0xE0, rows)[3], 0xFF00);
}

TEST(VgaFont, InstallingLoadsEveryCodeIntoTheConsole) {
  MemoryFrontend frontend;
  Console console(frontend);
  install_vga_font(console);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(console.glyph(c), vga_font()[c]);
    EXPECT_GT(console.screen().glyph_version[c], 0u);
  }
}

}  // namespace
}  // namespace breko
