// A Program on the in-memory console with a host, a file system and a printer that do nothing,
// for benchmarks and fuzz targets (header-only: neither links GoogleTest).
#pragma once

#include "app/main_loop.h"
#include "platform/host.h"
#include "platform/memory/empty_file_system.h"
#include "platform/memory/memory_frontend.h"
#include "platform/printer.h"

namespace breko {

// F is the frontend: MemoryFrontend, or one of a benchmark's own with the same script().
template <typename F>
struct BasicMemoryProgram {
  // The start-up sequence to the main screen, the title screen's key included.
  void start() {
    frontend.script(Space);
    start_up(p);
  }

  F frontend;
  Console console{frontend};
  ConsoleHost host{console, 2};
  EmptyFileSystem files;
  NoPrinter printer;
  Program p{console, host, files, printer};
};

using MemoryProgram = BasicMemoryProgram<MemoryFrontend>;

}  // namespace breko
