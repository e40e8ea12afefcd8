// What a terminal shows for a character code. A terminal cannot load glyphs, so a code that the
// program redefined is shown with a stand-in character that keeps the meaning of its bitmap:
//   224..235, the binary digit strips: Braille dot columns, a full column for 1 and the top and
//     bottom dots for 0. The three cells of a nibble show bit 3 / bits 2 and 1 / bit 0 in
//     adjacent dot columns, so the digits read evenly and a small gap parts the nibbles;
//     16 bits still take 12 cells and 8 bits 6;
//   239, the Home-key arrow: an arrow to the upper left;
//   any other code (the title screen's 160..200): the quadrant block character nearest to the
//     bitmap.
// A code the program did not redefine shows as the VGA font draws it.
#pragma once

#include <cstdint>

#include "platform/console.h"

namespace breko::terminal {

// `bitmap` is what the console now draws `code` with, `original` what it drew when the
// frontend opened.
char32_t shown_character(std::uint8_t code, const GlyphBitmap& bitmap, const GlyphBitmap& original);

// The Braille stand-in of a binary strip code 224..235.
char32_t binary_strip_character(std::uint8_t code);
// The quadrant block character (or blank, or full block) whose quarters match the bitmap's:
// a quarter is set when at least half of its pixels are. A cell is 9 pixels wide (bits 15..7):
// the left quarters take columns 0..3 and the right ones 4..8, as the VGA block characters do.
char32_t quadrant_character(const GlyphBitmap& bitmap);

}  // namespace breko::terminal
