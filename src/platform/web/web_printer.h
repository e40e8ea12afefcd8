// The printer in a web page: a finished listing opens as a page of its own, in a monospace
// font, with the browser's print dialog. The printer is always ready; a listing the page could
// not open (a pop-up blocker) stays whole for another try.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace breko::web {

class WebPrinter final : public Printer {
 public:
  bool probe() override;
  bool send(std::string_view text) override;
  bool finish() override;
  void cancel() override;

 private:
  bool open_ = false;
  std::string listing_;  // CP865
};

}  // namespace breko::web
