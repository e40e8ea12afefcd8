// The C entry points each module exports, shared by the module and its loader: the names and
// the signatures must agree. Both sides are built from this tree with one compiler, so C++
// objects cross freely; the entries are C only so that their names are plain.
#pragma once

#include <string>

namespace breko {
class PacedFrontend;
class Printer;
}  // namespace breko

namespace breko::modules {

inline constexpr const char* kWindowModule = "breko-window.so";
inline constexpr const char* kWindowEntry = "breko_window_open";
// A new window frontend, or null with `error` set.
using WindowOpen = PacedFrontend* (*)(std::string* error);

inline constexpr const char* kCupsModule = "breko-cups.so";
inline constexpr const char* kCupsEntry = "breko_cups_printer_create";
// A new printer on the host's print system, with the client configuration of the host.
using CupsPrinterCreate = Printer* (*)();

}  // namespace breko::modules

// The entries themselves, each defined in its module (window_module.cpp, cups_module.cpp); the
// loader finds them by name and never links them.
extern "C" {
__attribute__((visibility("default"))) breko::PacedFrontend* breko_window_open(std::string* error);
__attribute__((visibility("default"))) breko::Printer* breko_cups_printer_create();
}
