/*
 * Turns pixels back into text, for comparing a drawn picture with what was written. One reader
 * reduces a cell to a two-colour mask and looks it up in a glyph table; the other compares each
 * digit's box with two fixed shapes and then checks the rest of the strip. Both take the top-left
 * pixel as the background, and both leave scale and offset to PixelView. The cells asked for must
 * lie inside the buffer.
 */
#include "picture_reading.h"

#include <bit>
#include <vector>

#include "platform/pc/cell_renderer.h"

namespace breko::pc::testing {

// The alpha byte is set to FF first, so pixels that differ from a palette entry only in alpha
// still match.
int palette_index(std::uint32_t argb) {
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i)
    if (kVgaPalette[i] == (argb | 0xFF000000u)) return static_cast<int>(i);
  return -1;
}

namespace {

constexpr std::uint16_t kShown = 0xFF80;  // the 9 columns a cell shows

int ink(const GlyphBitmap& g) {
  int n = 0;
  for (const auto row : g) n += std::popcount(static_cast<unsigned>(row & kShown));
  return n;
}

}  // namespace

CellReading read_cell(const PixelView& v, int col, int row, const std::array<GlyphBitmap, 256>& glyphs) {
  const int x0 = (col - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  CellReading r;
  r.bg = v.at(x0, y0);
  // Equal colours mean that no second colour has been found yet.
  r.fg = r.bg;
  GlyphBitmap mask{};  // the pixels not of the top-left pixel's colour
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint32_t p = v.at(x0 + x, y0 + y);
      if (p == r.bg) continue;
      if (r.fg != r.bg && p != r.fg) return {std::nullopt, r.fg, r.bg};  // more than two colours
      r.fg = p;
      // Same bit order as the glyphs: x = 0 sets 0x8000 and x = 8 sets 0x0080, the last column in
      // kShown.
      mask[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(0x8000u >> x);
    }
  }
  if (r.fg == r.bg) {
    r.code = ' ';
    return r;
  }
  // If the glyph has ink in the top-left corner, the mask holds its background instead, so the
  // inverse is tried too.
  GlyphBitmap inverse{};
  for (std::size_t y = 0; y < mask.size(); ++y) inverse[y] = static_cast<std::uint16_t>(~mask[y] & kShown);
  int best_ink = 1 << 30;
  bool best_inverted = false;
  // Codes 0x100 to 0x11F wrap to 0 to 0x1F. On equal ink the earlier code wins, because the
  // comparison below is strict.
  for (int code = 0x20; code < 0x120; ++code) {  // blanks and ASCII before the low symbols
    const auto c = static_cast<std::uint8_t>(code & 0xFF);
    GlyphBitmap shown{};
    for (std::size_t y = 0; y < shown.size(); ++y) shown[y] = glyphs[c][y] & kShown;
    const bool plain = shown == mask, inverted = shown == inverse;
    if ((plain || inverted) && ink(shown) < best_ink) {
      best_ink = ink(shown);
      best_inverted = inverted;
      r.code = c;
    }
  }
  // An inverse match means the corner colour was ink, so the colours change places. The test is
  // for a value being present, so glyph 0 counts as well.
  if (r.code && best_inverted) std::swap(r.fg, r.bg);
  return r;
}

std::optional<std::string> read_binary_strip(const PixelView& v, int col, int row, int cells) {
  // The wide set: per nibble (3 cells, 27 columns) a blank column, then four digits 4 columns
  // wide 3 columns apart, then a blank column; the digits stand on rows 2..10.
  static constexpr std::array<std::uint8_t, 9> kZero = {6, 9, 9, 9, 9, 9, 9, 9, 6};
  static constexpr std::array<std::uint8_t, 9> kOne = {2, 6, 2, 2, 2, 2, 2, 2, 7};
  const int x0 = (col - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  const int width = cells * kCellWidth;
  const std::uint32_t bg = v.at(x0, y0);
  const int digits = cells * 4 / 3;
  std::string out;
  std::vector<bool> in_digit(static_cast<std::size_t>(kCellHeight * width));  // pixels inside a digit's box
  for (int d = 0; d < digits; ++d) {
    // Digit 5 is the second of the second nibble: 27 + 1 + 7 = 35 columns from the strip's left
    // edge.
    const int dx = 27 * (d / 4) + 1 + 7 * (d % 4);
    std::array<std::uint8_t, 9> shape{};
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 4; ++x) {
        in_digit[static_cast<std::size_t>((2 + y) * width + dx + x)] = true;
        if (v.at(x0 + dx + x, y0 + 2 + y) != bg) shape[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(8 >> x);
      }
    if (shape == kZero)
      out += '0';
    else if (shape == kOne)
      out += '1';
    else
      return std::nullopt;
  }
  // Correct digits are not enough: ink between the boxes, or above or below them, also rejects the
  // strip.
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < width; ++x)
      if (!(y >= 2 && y < 11 && in_digit[static_cast<std::size_t>(y * width + x)]) && v.at(x0 + x, y0 + y) != bg)
        return std::nullopt;
  return out;
}

}  // namespace breko::pc::testing
