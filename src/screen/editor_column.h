// The editor column of the main screen (columns 1..23, rows 6..25 as the editor window): 16
// lines of the source text through the editor view, and the status field on row 23. All
// drawing here works inside the editor window; callers other than the editor select it first
// and set the whole-screen window again afterwards.
#pragma once

#include <string_view>

#include "screen/program.h"

namespace breko {

void select_editor_area(Program& p);
void redraw_editor_line(Program& p, int r);
void redraw_editor_from(Program& p, int r);
void scroll_editor(Program& p, int d);
// What column 23 shows beside `line` when no assembly step marks it: "<" for the running
// line, else "•" (07h) for a stop mark, else a blank.
std::string_view line_mark(const Program& p, int line);
// Column 23 beside display row r: "<" for the running line, else "•" for a stop mark, else blank.
void draw_line_mark(Program& p, int r);
// Scrolls by as few lines as bring `line` into the column, as the cursor keys would. Works in
// the whole screen; the remembered colours stay.
void bring_line_into_view(Program& p, int line);
// Makes `line` (-1: none) the running line, brought into view, and redraws the marks of the
// line it was and the line it is. Works in the whole screen; the remembered colours stay.
void show_running_line(Program& p, int line);
void draw_editor_status(Program& p);
void clear_editor_status(Program& p);

}  // namespace breko
