// The parts of the program that bring big host libraries with them: the window (SDL2, and the
// sound and graphics libraries behind it) and the printer on the host's print system (CUPS,
// with its TLS and Kerberos libraries). The terminal and batch mode need neither, so a build
// with modules keeps each in a shared module of its own, loaded only when it is first used; a
// build without modules links them in (or, for a frontend that has no use for them, leaves
// them out). Either way the program asks for them only through these two calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/paced_frontend.h"
#include "platform/printer.h"

namespace breko {

// Opens the window on the graphical display; nothing, with `error` set to a line for the user,
// when there is no display, the window cannot be opened, or this installation has no window.
std::unique_ptr<PacedFrontend> open_window(std::string& error);

// The printer on the host's print system. Where the print system is not there (its module or
// library missing) this is a printer that is never ready, so Print says what it says of a
// printer that is switched off.
std::unique_ptr<Printer> host_printer();

}  // namespace breko
