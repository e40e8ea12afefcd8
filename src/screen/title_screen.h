// The title screen shown once before the main screen: the name in large letters, the
// subtitle, a small emblem (a chip) and the prompt, drawn with the codes 160..200 redefined for
// this screen only.
#pragma once

#include <array>
#include <string_view>

#include "platform/console.h"
#include "platform/host.h"

namespace breko {

inline constexpr int kTitleGlyphFirst = 160;
inline constexpr int kTitleGlyphCount = 41;  // codes 160..200
// The emblem is 4 x 6 cells of the codes 177.. in reading order.
inline constexpr int kEmblemFirstCode = 177;
inline constexpr int kEmblemColumn = 70;
inline constexpr int kEmblemRow = 3;
// The large letters: three rows from column 23, row 4.
inline constexpr int kTitleColumn = 23;
inline constexpr int kTitleRow = 4;
inline constexpr int kTitleWidth = 29;

using TitleGlyphTable = std::array<GlyphBitmap, kTitleGlyphCount>;

// Shows the title screen, waits for a key and leaves a cleared black screen with the host's
// glyphs restored.
void show_startup_screen(Console& console, Host& host);

// The glyph tables for the codes 160..200: cells 8 pixels wide (display kinds below 2) or 9.
const TitleGlyphTable& title_glyphs(bool wide);
// The three rows of the large letters, as the codes written from column 23: redefined codes
// where a cell has curves or slants, the console's own block characters elsewhere.
std::string_view title_letter_row(int row);

}  // namespace breko
