// The program in a web page (the WebAssembly build): the web frontend, the pupil's files kept
// in the browser with the examples beside them, and the printer that opens the print dialog.
#include "app/entry.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/web/web_file_system.h"
#include "platform/web/web_frontend.h"
#include "platform/web/web_printer.h"
#include "platform/pc/vga_font.h"
#include "screen/program.h"

int main() {
  breko::web::WebFrontend frontend;
  breko::Console console(frontend);
  breko::install_vga_font(console);
  frontend.attach(console);
  breko::web::install_examples();
  breko::ConsoleHost host(console, frontend.display_kind());
  host.on_end = [&frontend](int code) { frontend.end(code); };
  breko::web::WebFileSystem files;
  breko::web::WebPrinter printer;
  host.on_release_printer = [&printer] { printer.finish(); };

  // The page asks before it is left while the text holds what no file holds.
  const breko::Program* program = nullptr;
  frontend.unsaved = [&program] { return program != nullptr && breko::text_unsaved(*program); };
  breko::run_breko(console, host, files, printer, breko::no_recovery(),
                   [&program](const breko::Program& p) { program = &p; });
}
