// The two help boxes that F1 puts on the main screen and a second F1 takes away: the
// instruction list over the editor column, and the editor's key summary in the lower right.
// Taking a box away repaints exactly what lay under it from the program's state.
#pragma once

#include "screen/program.h"

namespace breko {

void toggle_instruction_help(Program& p);
void show_instruction_help(Program& p);
// Keeps the console window the editor had (its corners; the cursor goes to its top-left).
void toggle_editor_help(Program& p);

}  // namespace breko
