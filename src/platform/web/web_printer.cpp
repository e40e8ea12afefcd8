/*
 * Gathers printed text in memory and hands it to the page in one piece, converted from CP865 to
 * UTF-8, when the listing is finished.
 */
#include "platform/web/web_printer.h"

#include <emscripten.h>

#include "platform/cp865.h"

// 1 when the print page opened.
EM_JS(int, breko_page_print, (const char* utf8), { return BrekoPage.print(UTF8ToString(utf8)) ? 1 : 0; });

namespace breko::web {

bool WebPrinter::probe() {
  open_ = true;
  return true;
}

bool WebPrinter::send(std::string_view text) {
  if (!open_) return false;
  listing_ += text;
  return true;
}

bool WebPrinter::finish() {
  // With nothing open, as after cancel(), this succeeds and prints no page.
  if (!open_) return true;
  if (breko_page_print(cp865::to_utf8(listing_).c_str()) == 0) return false;
  cancel();
  return true;
}

void WebPrinter::cancel() {
  open_ = false;
  listing_.clear();
}

}  // namespace breko::web
