/*
 * Widens the font's 8-pixel rows to 9-column glyphs once, on first use, and copies that shared
 * table into a console.
 */
#include "platform/pc/vga_font.h"

#include "platform/pc/vga_font_data.h"

namespace breko {

namespace {

std::array<GlyphBitmap, 256> build_font() {
  std::array<GlyphBitmap, 256> font{};
  // An int counter, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // A row of 01h becomes 0180h for code C4h, but 0100h for 41h.
    font[c] = nine_column_glyph(c, font_data::kFontRows[c]);
  }
  return font;
}

}  // namespace

const std::array<GlyphBitmap, 256>& vga_font() {
  static const std::array<GlyphBitmap, 256> font = build_font();
  return font;
}

void install_vga_font(Console& console) {
  const auto& font = vga_font();
  for (int code = 0; code < 256; ++code)
    console.set_glyph(static_cast<std::uint8_t>(code), font[static_cast<std::size_t>(code)]);
}

}  // namespace breko
