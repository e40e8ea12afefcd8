// HurtigAssemblering and StepAssemblering on the main screen. run_assembly (commands.h) is the
// whole command: title, assemble(), then show_assembly_result().
#pragma once

#include "screen/program.h"

namespace breko {

// Assembles the SourceText into memory, redrawing every cell it writes. StepMode chooses a pause
// after every line (with the "<" and ">" markers) over a key check between lines. Leaves
// AssemblyStatus, ErrorLine and ErrorColumn, and ErrorMessage when the status is not 0.
void assemble(Program& p);

// What the pupil sees after assemble(), from AssemblyStatus, ErrorLine, ErrorColumn and
// ErrorMessage: the success message, or the editor moved to the faulty line and the message
// until ESC. Returns to the main menu with Run (success) or Edit highlighted; AssemblyStatus 1
// is left for the main loop, which then opens the editor at the cursor placed here.
void show_assembly_result(Program& p);

}  // namespace breko
