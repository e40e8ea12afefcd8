/*
 * Shows sixteen lines of the source text with a mark beside each, and the status field below. Text
 * line first_line + r stands on display row r, and scrolling changes first_line and repaints. The
 * plain drawing functions expect the editor window to be selected already, whereas
 * bring_line_into_view and show_running_line select it themselves and hand back the whole screen.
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
  // The blank must cover the same columns as a line of text, ending just before the mark in column
  // 23.
  static_assert(kBlankLine.size() == kLineWidth);
  const int line = p.view.first_line + r;
  // A line may hold control codes the pupil typed; they show as their glyphs.
  p.console.console_write_glyphs(line <= p.text.last_line() ? p.text.line_text(line) : kBlankLine);
  draw_line_mark(p, r);
}

std::string_view line_mark(const Program& p, int line) {
  // The running line wins over a stop mark on the same line.
  if (line == p.RunningLine) return "<";
  if (line <= p.text.last_line() && p.text.marked(line)) return "\x07";  // the bullet's glyph
  return " ";
}

void draw_line_mark(Program& p, int r) {
  p.console.console_goto(23, r + 1);
  p.console.console_write_glyphs(line_mark(p, p.view.first_line + r));
}

namespace {
// Runs `draw` inside the editor window, then gives back the whole screen and the colours.
template <typename Draw>
void in_editor_area(Program& p, Draw draw) {
  // Noted before select_editor_area, which sets base colours of its own.
  const ColourPair noted = p.remembered_colours;
  select_editor_area(p);
  draw();
  full_screen_window(p);
  set_base_colours(p, noted);
}

bool on_screen(const Program& p, int line) {
  return line >= p.view.first_line && line <= p.view.first_line + 15;
}
}  // namespace

void bring_line_into_view(Program& p, int line) {
  const int first = p.view.first_line;
  const int step = line < first ? line - first : std::max(line - (first + 15), 0);
  if (step != 0) in_editor_area(p, [&] { scroll_editor(p, step); });
}

void show_running_line(Program& p, int line) {
  if (line >= 0) bring_line_into_view(p, line);
  const int was = p.RunningLine;
  // Tested after the scroll, so a running line that has not changed is still brought back into
  // view.
  if (was == line) return;
  // Must change before the marks are redrawn, as line_mark compares against it; the old line then
  // gets back its stop mark or blank.
  p.RunningLine = line;
  in_editor_area(p, [&] {
    if (on_screen(p, was)) draw_line_mark(p, was - p.view.first_line);
    if (line >= 0 && on_screen(p, line)) draw_line_mark(p, line - p.view.first_line);
  });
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
  // Row 18 of the editor window is row 23 of the screen.
  p.console.console_goto(1, 18);
  p.console.console_write("Linie:");
  // Lines count from 0 inside the program and from 1 on the screen.
  p.console.console_write_number(p.view.first_line + p.view.cursor_row + 1, 3);
  // Both texts are equally long, so one overwrites the other without clearing.
  p.console.console_write(p.view.insert_mode ? "  Mode: Indsæt"_cp : "  Mode: Erstat"_cp);
}

void clear_editor_status(Program& p) {
  p.console.console_goto(1, 18);
  p.console.console_clear_eol();
}

}  // namespace breko
