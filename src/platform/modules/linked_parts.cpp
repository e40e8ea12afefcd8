// The optional parts linked into the program (a build without modules).
#include "platform/cups/cups_printer.h"
#include "platform/optional_parts.h"
#include "platform/window/window_frontend.h"

namespace breko {

std::unique_ptr<PacedFrontend> open_window(std::string& error) {
  return window::WindowFrontend::open(error);
}

std::unique_ptr<Printer> host_printer() { return std::make_unique<CupsPrinter>(); }

}  // namespace breko
