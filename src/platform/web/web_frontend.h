// The console in a web page: the page (page/breko_page.js) draws the grid and the glyph table
// straight from the program's memory on a <canvas> at each display frame, and hands key presses
// over as PC key codes (web_keys.h). Waiting is giving the browser its turn (Asyncify): a wait
// for a key returns to the browser until a key comes, so an idle program takes no CPU, and Run
// returns to it at every frame the pacer presents, so the page stays responsive and ESC stops
// it at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/console.h"
#include "platform/paced_frontend.h"
#include "platform/pc/cell_renderer.h"

namespace breko::web {

class WebFrontend : public PacedFrontend {
 public:
  // Shows `console`'s screen in the page from now on.
  void attach(Console& console) override;

  // A wide colour display: cells 9 pixels wide.
  std::uint8_t display_kind() const override { return 2; }

  void poll(Console& console) override {
    ++polls_;
    PacedFrontend::poll(console);
  }
  void bell() override;
  // The page is the browser's: nothing to give back.
  void close() override {}

  // Whether leaving the page now would lose text (the page asks before it is left).
  std::function<bool()> unsaved;

  // The program has ended: the page says so, and nothing runs any more.
  [[noreturn]] void end(int code) override;

  // For the page's test hook: the screen as the PC's cell renderer draws it, 720x400 pixels
  // 0xAARRGGBB, to compare the canvas with.
  const std::uint32_t* reference_picture(std::uint64_t frame);

 protected:
  void look(Console& console, const FramePacer::Due& due) override;
  // The page draws the grid itself at its frames: it must hold everything owed.
  void present_now(Console& console) override;
  void await_input(Console& console, Clock::time_point now,
                   std::optional<Clock::time_point> until) override;

 private:
  void take_keys(Console& console);

  Console* console_ = nullptr;
  // Polls so far (once per machine instruction during Run): the page's instruction rate.
  std::uint32_t polls_ = 0;
  std::unique_ptr<pc::CellRenderer> reference_;
};

}  // namespace breko::web
