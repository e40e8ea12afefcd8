// Start-up, the main screen, the main loop and Afslut.
#pragma once

#include "screen/program.h"

namespace breko {

// Exit code of a program ended by Ctrl-Break during start-up.
inline constexpr int kBreakExitCode = 130;

// The start-up sequence up to and including the main screen.
void start_up(Program& p);
void draw_main_screen(Program& p);
// Runs for ever; the program ends in exit_program through the host.
[[noreturn]] void main_loop(Program& p);
// One pass of the main loop: the key loop, then the dispatch of the chosen item.
void key_loop(Program& p);
void dispatch(Program& p);
// Afslut: returns only when the pupil declines.
void exit_program(Program& p);

}  // namespace breko
