// Reading a VGA text picture back: which glyph and colours a cell shows, and the digits of a
// binary word's strip. Used by the pixel tests and by the end-to-end test's screenshot reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console.h"

namespace breko::pc::testing {

// A 720x400 picture inside a buffer of 0xAARRGGBB pixels, possibly scaled and offset.
struct PixelView {
  const std::uint32_t* data = nullptr;
  int stride = 0;  // pixels per buffer row
  int x0 = 0, y0 = 0;
  int scale = 1;
  std::uint32_t at(int x, int y) const {
    return data[static_cast<std::size_t>((y0 + y * scale) * stride + x0 + x * scale)];
  }
};

// The colour number of a VGA palette colour, or -1.
int palette_index(std::uint32_t argb);

struct CellReading {
  std::optional<std::uint8_t> code;  // the glyph of `glyphs` the cell shows, if any
  std::uint32_t fg = 0, bg = 0;      // the cell's two colours (equal for a plain cell)
};

// Cell (col, row), both 1-based. A cell of one colour reads as a blank; where a cell matches a
// glyph and the inverse of another, the one with less ink is taken (text is ink on background).
CellReading read_cell(const PixelView& v, int col, int row, const std::array<GlyphBitmap, 256>& glyphs);

// The 16 (or 8) digits of a binary word drawn with the wide glyph set from cell (col, row) over
// `cells` cells, as "0" and "1"; nothing unless every digit has its shape at its place and all
// other columns of the strip are background.
std::optional<std::string> read_binary_strip(const PixelView& v, int col, int row, int cells);

}  // namespace breko::pc::testing
