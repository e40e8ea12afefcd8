/*
 * Nothing of the screen is saved when a box opens, so the hide routines repaint the covered area
 * from what Program holds. The toggles choose between show and hide by the two flags in Program.
 * Opening or closing the instruction box leaves the cursor position and the remembered colours as
 * they were, while closing the editor box leaves BaseColours as the remembered pair.
 */
#include "screen/help_boxes.h"

#include <string>

#include "screen/editor_column.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "screen/layout.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// Named rather than written where it is used: clang 14 crashes on a string variable initialised
// straight from a _cp literal.
constexpr std::string_view kHelpSide = "│"_cp;

void hide_instruction_help(Program& p) {
  const int col = p.console.console_col();
  const int row = p.console.console_row();
  // Kept aside so that nothing the redraw does to the remembered pair outlasts this call.
  const ColourPair remembered = p.remembered_colours;
  set_colours(p, p.colours.BaseColours);
  select_editor_area(p);
  redraw_editor_from(p, 0);
  set_base_colours(p, remembered);
  full_screen_window(p);
  p.console.console_goto(col, row);
}

void show_editor_help(Program& p) {
  full_screen_window(p);
  set_colours(p, p.colours.BaseColours.reversed());
  for (int row = 25; row >= 17; --row)
    write_at(p, 46, row, p.EditorHelpLines[static_cast<std::size_t>(row - 17)]);
  restore_colours(p);
}

void hide_editor_help(Program& p) {
  full_screen_window(p);
  set_base_colours(p, p.colours.PanelColours);
  // Rows 11 to 15 of the memory window stand on screen rows 17 to 21 (11 + 6 to 15 + 6). Clearing
  // starts at column 44, left of the box, because the address labels begin there and are redrawn
  // with the row.
  for (int i = 11; i <= 15; ++i) {
    p.console.console_goto(layout::kLeftLabelColumn, i + layout::kMemoryFirstRow);
    p.console.console_clear_eol();
    draw_memory_row(p, i, MemoryRowParts::kWhole);
  }
  set_base_colours(p, p.colours.BaseColours);
  // The 34 strokes cover columns 46 to 79, the width of the box.
  p.console.console_goto(46, 22);
  for (int i = 0; i < 34; ++i) p.console.console_write("═"_cp);
  for (int row = 23; row <= 25; ++row) {
    p.console.console_goto(46, row);
    p.console.console_clear_eol();
  }
  // The loop above has just wiped row 23, where the indicator stands.
  draw_mode_indicator(p);
}

}  // namespace

void show_instruction_help(Program& p) {
  const int col = p.console.console_col();
  const int row = p.console.console_row();
  set_colours(p, p.colours.HelpColours);
  write_at(p, 3, 6, "┌──Instruktioner──┐"_cp);
  write_at(p, 3, 7, "│                 │"_cp);
  for (int n = 0; n <= HighestCode; ++n) {
    const std::string_view name = Mnemonics[static_cast<std::size_t>(n)];
    std::string line = std::string(kHelpSide) + "    ";
    // Right-aligns the name in four columns. A name may have at most four characters, as the
    // subtraction is unsigned and would wrap.
    line += std::string(4 - name.size(), ' ') + std::string(name) + "   ";
    line += (n < 10 ? " " : "") + std::to_string(n) + "    " + std::string(kHelpSide);
    write_at(p, 3, 8 + n, line);
  }
  write_at(p, 3, 21, "└─ F1:slet hjælp ─┘"_cp);
  restore_colours(p);
  p.InstructionHelpShown = true;
  p.console.console_goto(col, row);
}

void toggle_instruction_help(Program& p) {
  if (p.InstructionHelpShown) {
    p.InstructionHelpShown = false;
    hide_instruction_help(p);
  } else {
    show_instruction_help(p);
  }
}

void toggle_editor_help(Program& p) {
  // Both branches switch to the full screen window, so the corners must be read before either
  // runs.
  const WindowCorners w = p.console.console_window_corners();
  p.EditorHelpShown = !p.EditorHelpShown;
  if (p.EditorHelpShown)
    show_editor_help(p);
  else
    hide_editor_help(p);
  p.console.console_window(w.x1, w.y1, w.x2, w.y2);
}

}  // namespace breko
