#include "platform/pc/cell_renderer.h"

#include <algorithm>

namespace breko::pc {

CellRenderer::CellRenderer()
    : pixels_(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, kVgaPalette[0]) {}

std::optional<PixelRows> CellRenderer::render(const Screen& screen, std::uint64_t frame) {
  const BlinkPhase phase = blink_phase(frame);
  // Nothing written since the last picture, and time alone changes nothing that shows: the
  // common case while a program runs between frames, or while the program waits.
  if (valid_ && screen.version == version_ && (phase == phase_ || !animated_)) return std::nullopt;

  const bool cursor_shown = screen.cursor_visible && screen.cursor_x >= 0 && screen.cursor_x < kColumns &&
                            screen.cursor_y >= 0 && screen.cursor_y < kRows;
  const int cursor_index = cursor_shown ? screen.cursor_y * kColumns + screen.cursor_x : -1;
  bool blinking = false;
  int first_row = kRows, last_row = -1;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Cell& c = screen.cells[static_cast<std::size_t>(i)];
    blinking = blinking || c.blink();
    const Drawn want{screen.glyph_version[c.ch], c.ch, c.attr, i == cursor_index && phase.cursor_on,
                     c.blink() && !phase.text_on};
    Drawn& have = drawn_[static_cast<std::size_t>(i)];
    if (valid_ && have == want) continue;
    have = want;
    const int y = i / kColumns;
    draw_cell(i % kColumns, y, want, screen.glyphs[c.ch]);
    first_row = std::min(first_row, y);
    last_row = std::max(last_row, y);
  }
  valid_ = true;
  version_ = screen.version;
  phase_ = phase;
  animated_ = blinking || cursor_shown;
  if (last_row < 0) return std::nullopt;
  return PixelRows{first_row * kCellHeight, (last_row + 1) * kCellHeight};
}

void CellRenderer::draw_cell(int x, int y, const Drawn& d, const GlyphBitmap& glyph) {
  const std::uint32_t fg = kVgaPalette[d.attr & 0x0F];
  const std::uint32_t bg = kVgaPalette[(d.attr >> 4) & 0x07];
  std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y * kCellHeight * kPixelWidth + x * kCellWidth);
  for (int r = 0; r < kCellHeight; ++r, row += kPixelWidth) {
    // The cursor is a full block in the cell's foreground colour, as the VGA draws it.
    const unsigned bits = d.cursor ? 0xFFFFu : d.text_hidden ? 0u : glyph[static_cast<std::size_t>(r)];
    for (int col = 0; col < kCellWidth; ++col) row[col] = ((bits >> (15 - col)) & 1u) ? fg : bg;
  }
}

}  // namespace breko::pc
