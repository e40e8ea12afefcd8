// The editor column of the main screen (columns 1..23, rows 6..25 as the editor window): 16
// lines of the source text through the editor view, and the status field on row 23. All
// drawing here works inside the editor window; callers other than the editor select it first
// and set the whole-screen window again afterwards.
#pragma once

#include "screen/program.h"

namespace breko {

void select_editor_area(Program& p);
void redraw_editor_line(Program& p, int r);
void redraw_editor_from(Program& p, int r);
void scroll_editor(Program& p, int d);
void draw_editor_status(Program& p);
void clear_editor_status(Program& p);

}  // namespace breko
