// The optional parts from the modules of our own, loaded when first used (module_loader.h).
#include <string_view>

#include "platform/cp865.h"
#include "platform/module_entries.h"
#include "platform/modules/module_loader.h"
#include "platform/optional_parts.h"

namespace breko {

using namespace breko::literals;

std::unique_ptr<PacedFrontend> open_window(std::string& error) {
  std::string why;
  const auto open = reinterpret_cast<modules::WindowOpen>(
      modules::own_module_entry(modules::kWindowModule, modules::kWindowEntry, why));
  if (open == nullptr) {
    error = cp865::to_utf8("BREKO kan ikke åbne et vindue: vinduesdelen mangler ("_cp) + why + ")";
    return nullptr;
  }
  return std::unique_ptr<PacedFrontend>(open(&error));
}

namespace {

// Loads the print system's module at the first probe; without it, never ready.
class ModulePrinter final : public Printer {
 public:
  bool probe() override { return load() && printer_->probe(); }
  bool send(std::string_view text) override { return printer_ && printer_->send(text); }
  bool finish() override { return !printer_ || printer_->finish(); }
  void cancel() override {
    if (printer_) printer_->cancel();
  }
  bool none_set_up() const override { return tried_ && (!printer_ || printer_->none_set_up()); }

 private:
  bool load() {
    if (!tried_) {
      // A missing module does not appear while the program runs: one look is enough.
      tried_ = true;
      std::string why;
      const auto create = reinterpret_cast<modules::CupsPrinterCreate>(
          modules::own_module_entry(modules::kCupsModule, modules::kCupsEntry, why));
      if (create != nullptr) printer_.reset(create());
    }
    return printer_ != nullptr;
  }

  bool tried_ = false;
  std::unique_ptr<Printer> printer_;
};

}  // namespace

std::unique_ptr<Printer> host_printer() { return std::make_unique<ModulePrinter>(); }

}  // namespace breko
