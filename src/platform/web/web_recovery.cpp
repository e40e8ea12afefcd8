#include "platform/web/web_recovery.h"

#include <emscripten.h>

// The page side is BrekoPage's recovery part in page/breko_page.js.
EM_JS(void, breko_page_recovery_keep, (const char* bytes, int size),
      { BrekoPage.recoveryKeep(bytes, size); });
// How many texts of tabs that are gone there are, newest first; their ids follow one by one.
EM_ASYNC_JS(int, breko_page_recovery_list, (), { return await BrekoPage.recoveryList(); });
EM_JS(void, breko_page_recovery_id, (int i, char* out, int size),
      { stringToUTF8(BrekoPage.recoveryId(i), out, size); });
// The taken text's length, -1 when another tab took it first; its bytes follow.
EM_ASYNC_JS(int, breko_page_recovery_take, (const char* id),
            { return await BrekoPage.recoveryTake(UTF8ToString(id)); });
EM_JS(void, breko_page_recovery_taken, (char* out), { BrekoPage.recoveryTaken(out); });
EM_JS(void, breko_page_recovery_drop_taken, (), { BrekoPage.recoveryDropTaken(); });
EM_JS(void, breko_page_recovery_set_aside, (), { BrekoPage.recoverySetAside(); });
EM_JS(void, breko_page_recovery_attach, (const void* store), { BrekoPage.recoveryAttach(store); });

namespace breko::web {

namespace {
// The page's ids are short: a tab's id and a number.
constexpr int kIdRoom = 128;
}  // namespace

WebRecoveryStore::WebRecoveryStore() { breko_page_recovery_attach(this); }

void WebRecoveryStore::keep(std::string_view bytes) {
  breko_page_recovery_keep(bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<std::string> WebRecoveryStore::left_behind() {
  std::vector<std::string> ids;
  const int n = breko_page_recovery_list();
  for (int i = 0; i < n; ++i) {
    char id[kIdRoom] = {};
    breko_page_recovery_id(i, id, kIdRoom);
    ids.emplace_back(id);
  }
  return ids;
}

std::optional<std::string> WebRecoveryStore::take(const std::string& id) {
  const int size = breko_page_recovery_take(id.c_str());
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  breko_page_recovery_taken(bytes.data());
  return bytes;
}

void WebRecoveryStore::drop_taken() { breko_page_recovery_drop_taken(); }

void WebRecoveryStore::set_taken_aside() { breko_page_recovery_set_aside(); }

}  // namespace breko::web

// Called by the page, synchronously, while the program waits: the current text for a share
// link, and its size.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* breko_web_share_text(breko::web::WebRecoveryStore* s) {
  return s->share().data();
}

EMSCRIPTEN_KEEPALIVE int breko_web_share_size(breko::web::WebRecoveryStore* s) {
  return static_cast<int>(s->shared().size());
}

}  // extern "C"
