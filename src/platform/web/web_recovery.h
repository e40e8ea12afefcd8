// The recovery store in a web page: the text no file holds is kept in the browser's IndexedDB
// as it changes (written in the background, each write a durable transaction of its own), so
// that after the tab, the browser or the device died, the next visit offers it, as the desktop
// offers its recovery files (recovery_file.h). The page side is the recovery part of
// page/breko_page.js.
//
// Every tab keeps its text under an id of its own and holds a Web Lock named after it for as
// long as it lives: a text whose tab holds no lock belongs to a tab that is gone. A text taken
// is moved to the taking tab's ids in one transaction, so two tabs opening at once never both
// offer it, and should the taker die while offering it, the next visit finds it again.
#pragma once

#include "platform/recovery_file.h"

namespace breko::web {

class WebRecoveryStore final : public RecoveryStore {
 public:
  void keep(std::string_view bytes) override;
  std::vector<std::string> left_behind() override;
  std::optional<std::string> take(const std::string& id) override;
  void drop_taken() override;
  void set_taken_aside() override;
};

}  // namespace breko::web
