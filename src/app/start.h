// The program on a real frontend, as the terminal, the window and the web page start it: the
// console with the VGA font, the host services on the frontend, and the program's run.
#pragma once

#include <functional>

#include "platform/file_system.h"
#include "platform/paced_frontend.h"
#include "platform/printer.h"
#include "platform/recovery_file.h"
#include "screen/program.h"

namespace breko {

// Never returns: the program ends through the frontend's end (Afslut, or a break at start-up).
// `started` as for run_breko.
[[noreturn]] void run_breko_on(PacedFrontend& frontend, FileSystem& files, Printer& printer,
                               RecoveryStore& recovery,
                               const std::function<void(const Program&)>& started = {});

}  // namespace breko
