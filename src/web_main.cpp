// The program in a web page (the WebAssembly build): the web frontend, the pupil's files kept
// in the browser with the examples beside them, and the printer that opens the print dialog.
#include "app/entry.h"
#include "core/source_text.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/web/web_file_system.h"
#include "platform/web/web_frontend.h"
#include "platform/web/web_printer.h"
#include "platform/window/vga_font.h"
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

  // The text as last loaded or saved (the empty text at the start). A load is over once the
  // program waits for a key again, so the text is taken then.
  const breko::Program* program = nullptr;
  breko::SourceText kept;
  bool take_kept = false;
  files.on_text_kept = [&take_kept] { take_kept = true; };
  frontend.on_wait = [&] {
    if (take_kept && program != nullptr) kept = program->text;
    take_kept = false;
  };
  frontend.unsaved = [&] { return program != nullptr && !(program->text == kept); };
  breko::run_breko(console, host, files, printer, breko::no_recovery(),
                   [&program](const breko::Program& p) { program = &p; });
}
