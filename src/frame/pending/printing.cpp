// Print does nothing until its subsystem is built; that subsystem's library defines it
// instead and this file goes.
#include "frame/commands.h"

namespace breko {

void print_command(Program&) {}

}  // namespace breko
