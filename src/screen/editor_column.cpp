/*
 * Draws the visible 16 lines of the source text and the status field, and moves the view over the
 * text. Rows count from 0 and lie one lower in the window, so row r is window row r + 1.
 */
#include "screen/editor_column.h"

#include <algorithm>
#include <string>

#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

void select_editor_area(Program& p) {
  p.console.console_window(1, 6, 23, 25);
  set_base_colours(p, p.colours.BaseColours);
}

void redraw_editor_line(Program& p, int r) {
  p.console.console_goto(1, r + 1);
  p.console.console_clear_eol();
  // A display row past the last line shows blank, as the free slots are.
  constexpr std::string_view kBlankLine = "                      ";
  static_assert(kBlankLine.size() == kLineWidth);
  const int line = p.view.first_line + r;
  // A line may hold control codes the pupil typed; they show as their glyphs.
  p.console.console_write_glyphs(line <= p.text.last_line() ? p.text.line_text(line) : kBlankLine);
}

void redraw_editor_from(Program& p, int r) {
  for (int row = r; row <= 15; ++row) {
    if (p.view.first_line + row <= p.text.last_line()) {
      redraw_editor_line(p, row);
    } else {
      p.console.console_goto(1, row + 1);
      p.console.console_clear_eol();
    }
  }
}

void scroll_editor(Program& p, int d) {
  int t = std::max(p.view.first_line + d, 0);
  if (t + 15 > p.text.last_line()) t = std::max(p.text.last_line() - 15, 0);
  if (t == p.view.first_line) return;
  p.view.first_line = static_cast<std::int16_t>(t);
  redraw_editor_from(p, 0);
}

void draw_editor_status(Program& p) {
  p.console.console_goto(1, 18);
  // Label, number and mode take 6 + 3 + 14 = 23 cells, the full window width, so the old status
  // needs no clearing.
  p.console.console_write("Linie:");
  p.console.console_write_number(p.view.first_line + p.view.cursor_row + 1, 3);
  p.console.console_write(p.view.insert_mode ? "  Mode: Indsæt"_cp : "  Mode: Erstat"_cp);
}

void clear_editor_status(Program& p) {
  p.console.console_goto(1, 18);
  p.console.console_clear_eol();
}

}  // namespace breko
