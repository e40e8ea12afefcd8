// The glyphs a VGA text screen starts with: the code page 865 font, 8x16, in the console's
// 9-column glyph format. Usable by any frontend; the window draws it, and a terminal may keep
// it as the console's "host glyphs" that the program reads and restores.
#pragma once

#include <array>
#include <cstdint>

#include "platform/console.h"

namespace breko {

// The line and block characters C0h..DFh fill the 9th column with their 8th, so that lines and
// blocks join across cells; every other code leaves it blank.
constexpr bool repeats_eighth_column(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// One font glyph of 8 columns (bit 7 of a row leftmost) as the 9 columns a cell shows:
// bits 15..8 the font's columns, bit 7 the 9th column, the lower bits 0.
constexpr GlyphBitmap nine_column_glyph(std::uint8_t code, const std::array<std::uint8_t, 16>& rows) {
  GlyphBitmap g{};
  for (std::size_t r = 0; r < g.size(); ++r) {
    const unsigned eighth = repeats_eighth_column(code) ? (rows[r] & 1u) << 7 : 0u;
    g[r] = static_cast<std::uint16_t>((unsigned{rows[r]} << 8) | eighth);
  }
  return g;
}

const std::array<GlyphBitmap, 256>& vga_font();

// Loads the whole font into the console's glyph table.
void install_vga_font(Console& console);

}  // namespace breko
