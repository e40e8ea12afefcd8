// The small services every screen uses: colours, writing, the status line (row 4), the help line
// (row 24), the display-mode indicator (row 23), key waits and the yes/no rule; and the menu bar
// (row 3) with the title bar (row 1). Positions are relative to the current console window,
// which is the whole screen whenever these are used.
#pragma once

#include <string>
#include <string_view>

#include "screen/program.h"

namespace breko {

// Colours and writing.
void set_colours(Program& p, ColourPair c);
void set_base_colours(Program& p, ColourPair c);
void restore_colours(Program& p);
void reverse_colours(Program& p);
void full_screen_window(Program& p);
void write_at(Program& p, int col, int row, std::string_view text);
void write_number_at(Program& p, int col, int row, long n, int width);
void write_right(Program& p, int row, std::string_view text);
void beep(Program& p);
void hide_cursor(Program& p);
void show_cursor(Program& p);

// Waits. Keys are read straight from the console (no TAB handling).
void wait_any_key(Program& p);
void wait_escape(Program& p);
// J, Y, j, y are yes; N, n are no, and so is ESC when `escape_is_no`; other keys beep.
bool ask_yes_no(Program& p, bool escape_is_no = false);

// Lines.
void draw_mode_indicator(Program& p);
void show_help_line(Program& p, std::string_view text);
void redraw_help_line(Program& p);
void clear_help_line(Program& p);
void show_status(Program& p, std::string_view text);
void clear_status(Program& p);
void press_any_key(Program& p, bool beep_first);
void report_internal_error(Program& p, std::string_view label);

// Menu bar and title.
void init_tables(Program& p);
void draw_menu(Program& p);
void clear_menu_bar(Program& p);
void show_title(Program& p, std::string_view name);

}  // namespace breko
