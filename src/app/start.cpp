/*
 * Assembles the console and host around a frontend and hands them to the program.
 */
#include "app/start.h"

#include "app/entry.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/pc/vga_font.h"

namespace breko {

void run_breko_on(PacedFrontend& frontend, FileSystem& files, Printer& printer, RecoveryStore& recovery,
                  const std::function<void(const Program&)>& started) {
  // The console and host can live on this stack frame because run_breko never returns.
  Console console(frontend);
  install_vga_font(console);
  frontend.attach(console);
  ConsoleHost host(console, frontend.display_kind());
  // Both callbacks must be in place before run_breko, whose start-up may already use them.
  host.on_end = [&frontend](int code) { frontend.end(code); };
  host.on_release_printer = [&printer] { printer.finish(); };
  run_breko(console, host, files, printer, recovery, started);
}

}  // namespace breko
