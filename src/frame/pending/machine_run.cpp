// Running and resetting the machine does nothing until its subsystem is built; that subsystem's library defines it
// instead and this file goes.
#include "frame/commands.h"

namespace breko {

void run_program(Program&) {}
void reset_registers(Program&) {}
void clear_output_screen(Program&) {}
void clear_memory(Program&) {}

}  // namespace breko
