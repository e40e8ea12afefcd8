// The entry point of the print system's module (platform/module_entries.h).
#include <type_traits>

#include "platform/cups/cups_printer.h"
#include "platform/module_entries.h"

breko::Printer* breko_cups_printer_create() {
  return new breko::CupsPrinter();
}
static_assert(std::is_same_v<decltype(&breko_cups_printer_create), breko::modules::CupsPrinterCreate>);
