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

// Keeps the bytes of the recovery file ready for the text as it now stands: the text, its file
// name and directory when the text is unsaved, nothing when it is not. Run after every command
// and every key of the editor, so that a program ended from outside loses nothing typed.
void keep_for_recovery(Program& p);
// At start-up, over the main screen: offers each text left behind by a program that was ended
// from outside, newest first, until one is taken into the editor.
void offer_recovered_text(Program& p);

}  // namespace breko
