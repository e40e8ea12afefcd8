// The machine on the right half of the main screen: registers A and P, the output screen and
// the memory window of 32 cells, each word in the current display mode. Binary words are drawn
// with sixteen redefined codes (224..239) so that 16 digits fit in 12 cells.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/layout.h"
#include "screen/program.h"

namespace breko {

inline constexpr int GlyphBase = 224;

// Where cell n stands in the memory window (screen/layout.h).
struct MemoryPlace {
  int marker_column = 0;
  int row = 0;
  constexpr int label_column() const { return marker_column + layout::kMemoryLabelOffset; }
  constexpr int value_column() const { return marker_column + layout::kMemoryValueOffset; }
};
// Nothing when n is outside the window.
constexpr std::optional<MemoryPlace> memory_place(const DisplayState& d, int n) {
  const int offset = n - d.MemoryTop;
  if (offset < 0 || offset >= layout::kMemoryCells) return std::nullopt;
  return MemoryPlace{layout::kMemoryMarkerColumns[offset < layout::kMemoryRows ? 0 : 1],
                     offset % layout::kMemoryRows + layout::kMemoryFirstRow};
}

void refresh_cell(Program& p, int n);
void draw_register_a(Program& p);
void draw_register_p(Program& p);
// Only the value fields, for a caller that knows the label and the box are on the screen (a
// run redraws a register after every instruction, and nothing covers the panels meanwhile).
void draw_register_a_value(Program& p);
void draw_register_p_value(Program& p);
void draw_output_screen(Program& p);
void draw_box(Program& p, int x, int y, int w, int h);
void write_binary16(Program& p, std::int32_t v);
void write_binary8(Program& p, std::int32_t v);

// What of a memory row (address label, marker column, bars) is written besides the value.
enum class MemoryRowParts { kLabels, kLabelsAndColons, kWhole };
// Display row r (0..15): cells MemoryTop + r and MemoryTop + r + 16, in PanelColours.
void draw_memory_row(Program& p, int r, MemoryRowParts parts);
// MemoryTop moved by `step` cells, held to 0..224, and the 16 rows' labels and colons redrawn
// (even when the window was already at its end), in PanelColours.
void scroll_memory_window(Program& p, int step);

void install_binary_glyphs(Program& p);
void restore_binary_glyphs(Program& p);

// The bitmaps themselves, pure: wide is the set for display kinds 2 and above.
GlyphBitmap pair_glyph(bool wide, int window, int k);
GlyphBitmap arrow_glyph(bool wide);
std::array<std::string, 16> nibble_glyphs();

}  // namespace breko
