// Commands whose subsystems are still to come: each does nothing yet. A subsystem that brings
// its command removes the definition from here.
#include "frame/commands.h"

namespace breko {

void run_editor(Program&) {}
void run_assembly(Program&) {}
void run_program(Program&) {}
void reset_registers(Program&) {}
void clear_output_screen(Program&) {}
void clear_memory(Program&) {}
void load_command(Program&) {}
void save_command(Program&) {}
void dir_command(Program&) {}
void change_dir_command(Program&) {}
void print_command(Program&) {}

}  // namespace breko
