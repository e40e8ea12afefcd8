// The program in a web page (the WebAssembly build): the web frontend, the pupil's files kept
// in the browser with the examples beside them, the text not yet saved kept there too, and the
// printer that opens the print dialog.
#include "app/start.h"
#include "core/recovery_format.h"
#include "platform/web/web_file_system.h"
#include "platform/web/web_frontend.h"
#include "platform/web/web_printer.h"
#include "platform/web/web_recovery.h"
#include "screen/program.h"

int main() {
  breko::web::WebFrontend frontend;
  breko::web::install_examples();
  breko::web::WebFileSystem files;
  breko::web::WebPrinter printer;
  breko::web::WebRecoveryStore recovery;

  // The page asks before it is left while the text holds what no file holds.
  const breko::Program* program = nullptr;
  frontend.unsaved = [&program] { return program != nullptr && breko::text_unsaved(*program); };
  recovery.current_text = [&program] {
    if (program == nullptr) return std::string();
    return breko::recovery_file_bytes(program->text, program->CurrentFileName,
                                      program->CurrentDirectory);
  };
  breko::run_breko_on(frontend, files, printer, recovery,
                      [&program](const breko::Program& p) { program = &p; });
}
