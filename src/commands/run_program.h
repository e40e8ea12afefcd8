// Run and Steprun: the machine program in memory carried out from P = 0 while the display
// follows every instruction. run_program itself is one of the main loop's commands
// (frame/commands.h).
#pragma once

#include "screen/program.h"

namespace breko {

// Writes ch in the marker column beside cell n when the memory window shows it; otherwise
// nothing. The engine marks the next instruction with '>' and unmarks with ':'.
void show_marker(Program& p, int n, char ch);

}  // namespace breko
