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
#include "platform/frame_pacer.h"
#include "platform/pc/cell_renderer.h"

namespace breko::web {

class WebFrontend : public Frontend {
 public:
  // Shows `console`'s screen in the page from now on.
  void attach(Console& console);

  // A wide colour display: cells 9 pixels wide.
  std::uint8_t display_kind() const { return 2; }

  void poll(Console& console) override;
  void wait(Console& console) override;
  void wait_until(Console& console, Clock::time_point until) override;
  void bell() override;

  // Whether leaving the page now would lose text (the page asks before it is left).
  std::function<bool()> unsaved;

  // The program has ended: the page says so, and nothing runs any more.
  [[noreturn]] void end(int code);

  // For the page's test hook: the screen as the window's renderer draws it, 720x400 pixels
  // 0xAARRGGBB, to compare the canvas with.
  const std::uint32_t* reference_picture(std::uint64_t frame);

 private:
  void take_keys(Console& console);

  Console* console_ = nullptr;
  FramePacer pacer_;
  // Polls so far (once per machine instruction during Run): the page's instruction rate.
  std::uint32_t polls_ = 0;
  std::unique_ptr<pc::CellRenderer> reference_;
};

}  // namespace breko::web
