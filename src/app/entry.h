// The program entry: the start-up sequence, the main screen and the main loop. It never
// returns; the program ends only through host.end_program (Afslut, or a break at start-up).
#pragma once

#include <functional>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "platform/recovery_file.h"
#include "screen/program.h"

namespace breko {

// `recovery` keeps the text ready for the recovery file and offers what was left behind (a
// frontend that cannot write one passes no_recovery()). `started`, when given, sees the
// program's state before the start-up, for a frontend that asks about it later (the web page
// asks whether the text is saved before it is left).
[[noreturn]] void run_breko(Console& console, Host& host, FileSystem& files, Printer& printer,
                            RecoveryStore& recovery,
                            const std::function<void(const Program&)>& started = {});

}  // namespace breko
