// Run and Steprun: the machine program in memory carried out from P = 0 while the display
// follows every instruction. run_program itself is one of the main loop's commands
// (frame/commands.h).
#pragma once

#include "screen/program.h"

namespace breko {

// Writes ch in the marker column beside cell n when the memory window shows it; otherwise
// nothing. The engine marks the next instruction with '>' and unmarks with ':'.
void show_marker(Program& p, int n, char ch);

// How Run draws what each instruction changes. kWhenSeen notes it and draws it once anything
// looks at the grid (a frame, a wait for a key, any other drawing); kEveryInstruction draws
// it after every instruction. Wherever the grid is looked at, both leave it the same.
enum class RunDrawing { kWhenSeen, kEveryInstruction };
// run_program (commands.h) draws kWhenSeen.
void run_program(Program& p, RunDrawing drawing);

}  // namespace breko
