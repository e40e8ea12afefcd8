// Edit does nothing until its subsystem is built; that subsystem's library defines it
// instead and this file goes.
#include "frame/commands.h"

namespace breko {

void run_editor(Program&) {}

}  // namespace breko
