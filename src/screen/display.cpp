/*
 * Draws the machine's half of the screen, the registers, the output screen and the memory window,
 * from the program's state, and supplies the small digits that binary mode needs. A memory word or
 * register goes out through one path: place it, set PanelColours, write it in the current display
 * mode, restore the colours. Binary words are strings of redefined character codes, so
 * install_binary_glyphs has to run before binary mode is drawn, and restore_binary_glyphs puts
 * back the host's glyphs it saved. Positions are those of the whole screen, which must be the
 * current window when these functions are called.
 */
#include "screen/display.h"

#include <algorithm>

#include "screen/screen.h"
#include "core/word_format.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

void write_value(Program& p, std::int32_t v) {
  Console& c = p.console;
  switch (p.display.mode) {
    case DisplayMode::kBin:
      write_binary16(p, v);
      return;
    case DisplayMode::kSymb:
      c.console_write(format_symbolic(v, p.display.operand_mask));
      return;
    case DisplayMode::kDec:
      c.console_write_number(wrap16(v), 10);
      return;
  }
  // Reached only when mode holds none of the three values above, since each case returns.
  report_internal_error(p, "I refresh");
}

}  // namespace

// Takes the two registers as pseudo-cells, -2 for A and -1 for P, and redraws those with label and
// box. A cell outside the memory window is skipped, so a caller may pass one without checking.
// With MemoryTop 40, cell 60 has offset 20 and lands in the right-hand half, on its fifth row.
void refresh_cell(Program& p, int n) {
  if (n == -2) return draw_register_a(p);
  if (n == -1) return draw_register_p(p);
  const std::optional<MemoryPlace> place = memory_place(p.display, n);
  if (!place) return;
  set_colours(p, p.colours.PanelColours);
  p.console.console_goto(place->value_column(), place->row);
  write_value(p, p.machine.cells[static_cast<std::size_t>(n)]);
  restore_colours(p);
}

namespace {

// The value field of a register: binary in the compact glyphs, else decimal with a blank
// after it.
void draw_register_value(Program& p, const layout::RegisterField& f, std::int32_t value) {
  set_colours(p, p.colours.PanelColours);
  p.console.console_goto(f.column, f.row);
  if (p.display.mode == DisplayMode::kBin) {
    // A field 12 cells wide holds 16 binary digits; a field of another width gets 8 digits, which
    // take 6 cells.
    if (f.width == 12)
      write_binary16(p, value);
    else
      write_binary8(p, value);
  } else {
    p.console.console_write_number(value, f.width - 1);
    p.console.console_write(" ");
  }
  restore_colours(p);
}

// A register's label, the box around its value field, the value.
void draw_register(Program& p, std::string_view label, const layout::RegisterField& f,
                   std::int32_t value) {
  set_colours(p, p.colours.PanelColours);
  write_at(p, layout::kRegisterLabelColumn, f.row, label);
  draw_box(p, f.column, f.row, f.width, 1);
  draw_register_value(p, f, value);
}

}  // namespace

void draw_register_a(Program& p) { draw_register(p, "A:", layout::kRegisterA, p.machine.A); }
void draw_register_p(Program& p) { draw_register(p, "P:", layout::kRegisterP, p.machine.P); }
void draw_register_a_value(Program& p) { draw_register_value(p, layout::kRegisterA, p.machine.A); }
void draw_register_p_value(Program& p) { draw_register_value(p, layout::kRegisterP, p.machine.P); }

void draw_output_screen(Program& p) {
  Console& c = p.console;
  set_colours(p, p.colours.PanelColours);
  write_at(p, layout::kOutputTitleColumn, layout::kOutputTitleRow, "Skærm:"_cp);
  c.console_window(layout::kOutputFrameLeft, layout::kOutputFrameTop, layout::kOutputFrameRight,
                   layout::kOutputFrameBottom);
  // The frame is nothing but a window cleared in its own background colour; the text area is then
  // cleared inside it, so the frame has to come first.
  c.console_foreground(p.colours.BaseColours.bg);
  c.console_background(p.colours.ScreenFrameColour);
  c.console_clear();
  // Inside, line n is on the window's row n.
  c.console_window(layout::kOutputColumn, layout::kOutputFirstRow + 1, layout::kOutputRight,
                   layout::kOutputFirstRow + layout::kOutputLines);
  set_colours(p, p.colours.ScreenColours);
  c.console_clear();
  // next_line is one past the last line to show: at 1 nothing is written, and a value beyond
  // kOutputLines + 1 is cut off by the second test.
  for (int n = 1; n < p.display.output.next_line && n <= layout::kOutputLines; ++n)
    write_at(p, 1, n, p.display.output.lines[static_cast<std::size_t>(n)]);
  full_screen_window(p);
  restore_colours(p);
}

// x, y, w and h describe the inside, which is left untouched; the border lies one cell outside it.
// With x = 10 and w = 12 the bars run from column 9 to column 22.
void draw_box(Program& p, int x, int y, int w, int h) {
  Console& c = p.console;
  const auto bar = [&](std::string_view left, std::string_view right, int row) {
    c.console_goto(x - 1, row);
    c.console_write(left);
    for (int i = 0; i < w; ++i) c.console_write("─"_cp);
    c.console_write(right);
  };
  bar("┌"_cp, "┐"_cp, y - 1);
  for (int row = y; row < y + h; ++row) {
    write_at(p, x - 1, row, "│"_cp);
    write_at(p, x + w, row, "│"_cp);
  }
  bar("└"_cp, "┘"_cp, y + h);
}

namespace {

// The low `nibbles` nibbles of v, highest first, in the compact glyphs: one write.
void write_nibbles(Program& p, std::int32_t v, int nibbles) {
  const auto& g = p.display.NibbleGlyphs;
  // Four nibbles of three codes each fill the array exactly; the test in the loop keeps longer
  // glyph strings from running past it.
  std::array<char, 12> codes{};
  std::size_t n = 0;
  for (int shift = 4 * (nibbles - 1); shift >= 0; shift -= 4)
    for (const char c : g[static_cast<std::size_t>((v >> shift) & 15)])
      if (n < codes.size()) codes[n++] = c;
  p.console.console_write({codes.data(), n});
}

}  // namespace

// The mask in write_nibbles takes the bits as they stand, so a negative value shows its two's
// complement: -1 gives sixteen ones.
void write_binary16(Program& p, std::int32_t v) { write_nibbles(p, v, 4); }
void write_binary8(Program& p, std::int32_t v) { write_nibbles(p, v, 2); }

void draw_memory_row(Program& p, int r, MemoryRowParts parts) {
  Console& c = p.console;
  for (const int half : {0, 16}) {
    const int n = p.display.MemoryTop + r + half;
    // Dereferenced unchecked: r must be 0..15, so that n stays within the 32 cells that
    // memory_place accepts.
    const MemoryPlace place = *memory_place(p.display, n);
    // Set anew for each half, because refresh_cell ends the previous one by restoring the colours.
    set_colours(p, p.colours.PanelColours);
    write_number_at(p, place.label_column(), place.row, n, 3);
    if (parts != MemoryRowParts::kLabels) c.console_write(":");
    if (parts == MemoryRowParts::kWhole) {
      c.console_write("│"_cp);
      c.console_write(p.MemoryBlank);
      c.console_write("│"_cp);
    }
    // The value comes last, since the blank field written for kWhole would wipe it out.
    refresh_cell(p, n);
  }
}

void scroll_memory_window(Program& p, int step) {
  // The upper limit keeps all 32 cells of the window inside the memory: from 220, a step of 16
  // stops at 224. draw_memory_row relies on this when it indexes the cells.
  p.display.MemoryTop =
      std::clamp(p.display.MemoryTop + step, 0, kCellCount - layout::kMemoryCells);
  for (int r = 0; r < layout::kMemoryRows; ++r)
    draw_memory_row(p, r, MemoryRowParts::kLabelsAndColons);
}

// --- the compact binary glyphs -----------------------------------------------------------------

namespace {

// One set of shapes and shifts per cell width. L and R place the left and right digit of a pair in
// a strip, S moves the wanted part of the strip to the top of the 16-bit row, and fill is ORed
// into the low bits of every row.
struct GlyphSet {
  int L, R, S;
  std::uint16_t fill;
  GlyphBitmap zero, one, arrow;
};

// Puts the values in consecutive rows from `first`; the rows before and after them stay zero.
constexpr GlyphBitmap rows_from(int first, std::initializer_list<std::uint16_t> values) {
  GlyphBitmap b{};
  int i = first;
  for (const auto v : values) b[static_cast<std::size_t>(i++)] = v;
  return b;
}

constexpr GlyphSet kNarrow{6, 1, 9, 0xFF,
                           rows_from(1, {6, 9, 9, 9, 9, 9, 6}),
                           rows_from(1, {2, 6, 2, 2, 2, 2, 7}),
                           rows_from(1, {0x78, 0x60, 0x50, 0x48, 0x04, 0x02})};
constexpr GlyphSet kWide{8, 1, 7, 0x3F,
                         rows_from(2, {6, 9, 9, 9, 9, 9, 9, 9, 6}),
                         rows_from(2, {2, 6, 2, 2, 2, 2, 2, 2, 7}),
                         rows_from(2, {0x1F0, 0x1E0, 0x1E0, 0x130, 0x18, 0x0C, 0x06, 0x03})};

const GlyphSet& glyph_set(bool wide) { return wide ? kWide : kNarrow; }

}  // namespace

// Four digits share three cells, so a cell shows a slice of two neighbouring digits, k holding the
// pair as two bits. Window 0, 1 or 2 slides that slice to the right over the strip by shifting it
// 4, 2 or 0 bits. Narrow set, window 0, k = 2 (digits 1 and 0), row 2: (6 << 6) | (9 << 1) is 402,
// shifted right by 4 it is 25, and 25 << 9 with the fill gives 0x32FF.
GlyphBitmap pair_glyph(bool wide, int window, int k) {
  const GlyphSet& g = glyph_set(wide);
  const int shift = 4 - 2 * window;
  const GlyphBitmap& d1 = (k / 2) ? g.one : g.zero;
  const GlyphBitmap& d2 = (k % 2) ? g.one : g.zero;
  GlyphBitmap out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t strip = (std::uint32_t{d1[i]} << g.L) | (std::uint32_t{d2[i]} << g.R);
    // The mask drops what was shifted out above bit 15: the part of the left digit that belongs to
    // the cell before.
    out[i] = static_cast<std::uint16_t>((((strip >> shift) << g.S) | g.fill) & 0xFFFF);
  }
  return out;
}

GlyphBitmap arrow_glyph(bool wide) {
  const GlyphSet& g = glyph_set(wide);
  GlyphBitmap out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint16_t>(((std::uint32_t{g.arrow[i]} << (15 - g.L)) | g.fill) & 0xFFFF);
  return out;
}

// The three codes of a nibble stand for its upper, middle and lower pair of bits, one group of
// four codes per window of pair_glyph. For 11 (1011) the pairs are 10, 01 and 11, giving codes
// 226, 229 and 235.
std::array<std::string, 16> nibble_glyphs() {
  std::array<std::string, 16> out;
  for (int n = 0; n < 16; ++n) {
    out[static_cast<std::size_t>(n)] = {static_cast<char>(GlyphBase + n / 4),
                                        static_cast<char>(GlyphBase + 4 + (n % 8) / 2),
                                        static_cast<char>(GlyphBase + 8 + n % 4)};
  }
  return out;
}

void install_binary_glyphs(Program& p) {
  p.DisplayKind = p.host.query_display_kind();
  const bool wide = p.DisplayKind >= 2;
  // The host's glyphs are read before the first one is replaced. Installing twice without a
  // restore between would save the redefined glyphs and lose the host's.
  for (int code = GlyphBase; code < GlyphBase + 16; ++code)
    p.host.read_glyph(static_cast<std::uint8_t>(code),
                      p.display.GlyphSave[static_cast<std::size_t>(code - GlyphBase)]);
  for (int window = 0; window < 3; ++window)
    for (int k = 0; k < 4; ++k)
      p.host.load_glyph(static_cast<std::uint8_t>(GlyphBase + 4 * window + k),
                        pair_glyph(wide, window, k));
  // The pairs take codes 224..235 and the arrow 239; 236..238 are saved and restored along with
  // them but not redefined.
  p.host.load_glyph(GlyphBase + 15, arrow_glyph(wide));
  p.display.NibbleGlyphs = nibble_glyphs();
}

void restore_binary_glyphs(Program& p) {
  for (int code = GlyphBase; code < GlyphBase + 16; ++code)
    p.host.load_glyph(static_cast<std::uint8_t>(code),
                      p.display.GlyphSave[static_cast<std::size_t>(code - GlyphBase)]);
}

}  // namespace breko
