// The commands the main loop dispatches to, one for each menu item that starts something.
#pragma once

#include "screen/program.h"

namespace breko {

void run_editor(Program& p);          // Edit
void run_assembly(Program& p);        // HurtigAssemblering / StepAssemblering, StepMode set
void run_program(Program& p);         // Run / Steprun, StepMode set, P = 0
void reset_registers(Program& p);     // Registre
void clear_output_screen(Program& p); // SletSkærm
void clear_memory(Program& p);        // Lager
void load_command(Program& p);
void save_command(Program& p);
void dir_command(Program& p);
void change_dir_command(Program& p);
void print_command(Program& p);

}  // namespace breko
