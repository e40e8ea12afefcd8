// Print: the program in the editor as a listing on the printer. print_command itself is
// declared with the other commands in frame/commands.h.
#pragma once

#include "screen/program.h"

namespace breko {

// Looks at the result of the printer step just made. After a success nothing happens;
// otherwise ok becomes false and the not-ready box asks what to do: abort is set for A)fbryd
// and cleared for G)entag (any other key).
void check_printer(Program& p, bool step_succeeded, bool& ok, bool& abort);

}  // namespace breko
