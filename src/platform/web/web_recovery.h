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

#include <functional>
#include <string>

#include "platform/recovery_file.h"

namespace breko::web {

class WebRecoveryStore final : public RecoveryStore {
 public:
  // Tells the page of this store (for its share link).
  WebRecoveryStore();

  // The text in the editor in the recovery format, whether saved or not: what a share link
  // carries, and what the page that opens the link offers as this store offers a text left
  // behind.
  std::function<std::string()> current_text;
  // Takes the current text; `shared` gives it until the next call.
  const std::string& share() { return shared_ = current_text ? current_text() : std::string(); }
  const std::string& shared() const { return shared_; }

  void keep(std::string_view bytes) override;
  std::vector<std::string> left_behind() override;
  std::optional<std::string> take(const std::string& id) override;
  void drop_taken() override;
  void set_taken_aside() override;

 private:
  std::string shared_;
};

}  // namespace breko::web
