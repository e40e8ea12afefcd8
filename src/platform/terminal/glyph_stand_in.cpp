#include "platform/terminal/glyph_stand_in.h"

#include <array>
#include <bit>

#include "platform/cp865.h"

namespace breko::terminal {

namespace {

constexpr int kBinaryFirst = 224;
constexpr int kBinaryLast = 235;
constexpr int kHomeArrow = 239;

// Braille dots of one dot column: left column dots 1, 2, 3, 7; right column dots 4, 5, 6, 8.
constexpr char32_t kBrailleBase = 0x2800;
constexpr char32_t kLeftOne = 0x01 | 0x02 | 0x04 | 0x40;
constexpr char32_t kLeftZero = 0x01 | 0x40;
constexpr char32_t kRightOne = 0x08 | 0x10 | 0x20 | 0x80;
constexpr char32_t kRightZero = 0x08 | 0x80;

// Indexed by the set quarters: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛', U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█',
};

}  // namespace

char32_t binary_strip_character(std::uint8_t code) {
  // Code 224 + 4j + k draws, through window j, the digits k div 2 (left) and k mod 2 (right):
  // window 0 bits 3 and 2, window 1 bits 2 and 1, window 2 bits 1 and 0. Each bit is shown
  // once: bit 3 in the first cell's right column, bits 2 and 1 in the second cell, bit 0 in the
  // third cell's left column.
  const int index = code - kBinaryFirst;
  const int window = index / 4;
  const bool left_digit = (index % 4) / 2 != 0;
  const bool right_digit = (index % 4) % 2 != 0;
  char32_t dots = 0;
  if (window == 0) dots = left_digit ? kRightOne : kRightZero;
  if (window == 1)
    dots = (left_digit ? kLeftOne : kLeftZero) | (right_digit ? kRightOne : kRightZero);
  if (window == 2) dots = right_digit ? kLeftOne : kLeftZero;
  return kBrailleBase + dots;
}

char32_t quadrant_character(const GlyphBitmap& bitmap) {
  constexpr std::uint16_t kLeftColumns = 0xF000;   // columns 0..3
  constexpr std::uint16_t kRightColumns = 0x0F80;  // columns 4..8
  std::array<int, 4> set{};  // upper left, upper right, lower left, lower right
  for (std::size_t row = 0; row < bitmap.size(); ++row) {
    const std::size_t half = row < 8 ? 0 : 2;
    set[half] += std::popcount(static_cast<std::uint16_t>(bitmap[row] & kLeftColumns));
    set[half + 1] += std::popcount(static_cast<std::uint16_t>(bitmap[row] & kRightColumns));
  }
  constexpr std::array<int, 4> kPixels = {4 * 8, 5 * 8, 4 * 8, 5 * 8};
  std::size_t quarters = 0;
  for (std::size_t q = 0; q < 4; ++q)
    if (2 * set[q] >= kPixels[q]) quarters |= std::size_t{1} << q;
  return kQuadrants[quarters];
}

char32_t shown_character(std::uint8_t code, const GlyphBitmap& bitmap,
                         const GlyphBitmap& original) {
  if (bitmap == original) return cp865::kGlyphs[code];
  if (code >= kBinaryFirst && code <= kBinaryLast) return binary_strip_character(code);
  if (code == kHomeArrow) return U'↖';
  return quadrant_character(bitmap);
}

}  // namespace breko::terminal
