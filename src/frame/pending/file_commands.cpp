// The FILE menu does nothing until its subsystem is built; that subsystem's library defines it
// instead and this file goes.
#include "frame/commands.h"

namespace breko {

void load_command(Program&) {}
void save_command(Program&) {}
void dir_command(Program&) {}
void change_dir_command(Program&) {}

}  // namespace breko
