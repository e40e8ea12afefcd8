#include "platform/web/web_frontend.h"

#include <emscripten.h>

#include <chrono>
#include <string>

#include "platform/web/web_keys.h"

// The page side of these is BrekoPage in page/breko_page.js.
EM_JS(void, breko_page_attach,
      (const void* frontend, const void* cells, const void* glyphs, const void* glyph_versions,
       const void* cursor_x, const void* cursor_y, const void* cursor_visible, const void* polls),
      { BrekoPage.attach(frontend, cells, glyphs, glyph_versions, cursor_x, cursor_y, cursor_visible, polls); });
// The next key code the page holds: 0..255, 256 for a break, -1 when none.
EM_JS(int, breko_page_take_key, (), { return BrekoPage.takeKey(); });
EM_ASYNC_JS(void, breko_page_wait_key, (), { await BrekoPage.waitKey(); });
// Returns at a key or after `ms` milliseconds, whichever comes first.
EM_ASYNC_JS(void, breko_page_wait_key_for, (double ms), { await BrekoPage.waitKey(ms); });
EM_ASYNC_JS(void, breko_page_yield, (), { await BrekoPage.yieldTurn(); });
EM_JS(void, breko_page_bell, (), { BrekoPage.bell(); });
EM_ASYNC_JS(void, breko_page_ended, (int code), { await BrekoPage.ended(code); });

namespace breko::web {

namespace {
constexpr int kBreakCode = 256;
}  // namespace

void WebFrontend::attach(Console& console) {
  console_ = &console;
  const Screen& s = console.screen();
  breko_page_attach(this, s.cells.data(), s.glyphs.data(), s.glyph_version.data(), &s.cursor_x,
                    &s.cursor_y, &s.cursor_visible, &polls_);
}

void WebFrontend::take_keys(Console& console) {
  for (int k = breko_page_take_key(); k >= 0; k = breko_page_take_key()) {
    if (k == kBreakCode)
      console.push_break();
    else
      console.push_key(static_cast<std::uint8_t>(k));
  }
}

void WebFrontend::look(Console& console, const FramePacer::Due& due) {
  if (!due.present) return;
  // The page draws what the grid holds: it must hold everything owed. Keys reach the page only
  // while the browser has its turn.
  console.settle();
  breko_page_yield();
  take_keys(console);
  presented(Clock::now());
}

void WebFrontend::present_now(Console& console) {
  console.settle();
  take_keys(console);
}

void WebFrontend::await_input(Console& console, Clock::time_point now,
                              std::optional<Clock::time_point> until) {
  if (!until) {
    breko_page_wait_key();
  } else {
    const auto left = std::chrono::duration<double, std::milli>(*until - now).count();
    if (left > 0) breko_page_wait_key_for(left);
  }
  take_keys(console);
}

void WebFrontend::bell() { breko_page_bell(); }

void WebFrontend::end(int code) {
  for (;;) breko_page_ended(code);
}

const std::uint32_t* WebFrontend::reference_picture(std::uint64_t frame) {
  if (!reference_) reference_ = std::make_unique<pc::CellRenderer>();
  reference_->invalidate();
  reference_->render(console_->screen(), frame);
  return reference_->pixels();
}

}  // namespace breko::web

// Called by the page, synchronously, while the program waits for its turn.
extern "C" {

// Maps a keydown (its key and code in UTF-8) into `out` (room for 16 codes). Returns how many
// codes were written, -1 for a break.
EMSCRIPTEN_KEEPALIVE int breko_web_map_key(const char* key, const char* code, unsigned mods,
                                           unsigned char* out) {
  const breko::web::WebKeyCodes c = breko::web::map_browser_key({key, code, mods});
  if (c.is_break) return -1;
  std::size_t n = 0;
  for (; n < c.codes.size() && n < 16; ++n) out[n] = static_cast<unsigned char>(c.codes[n]);
  return static_cast<int>(n);
}

EMSCRIPTEN_KEEPALIVE int breko_web_unsaved(breko::web::WebFrontend* f) {
  return f->unsaved && f->unsaved() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* breko_web_reference_picture(breko::web::WebFrontend* f,
                                                                       double frame) {
  return f->reference_picture(static_cast<std::uint64_t>(frame));
}

}  // extern "C"
