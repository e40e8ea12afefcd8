// The program entry: the start-up sequence, the main screen and the main loop. It never
// returns; the program ends only through host.end_program (Afslut, or a break at start-up).
#pragma once

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/printer.h"

namespace breko {

[[noreturn]] void run_breko(Console& console, Host& host, FileSystem& files, Printer& printer);

}  // namespace breko
