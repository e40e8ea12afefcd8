// A real frontend: one that takes something of the host over (a terminal, a window, a web page)
// and paces itself while the program runs without waiting. The pacing and the waits are the
// same for all of them; each says only how it looks at its input, presents the screen and
// sleeps until something comes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/console.h"
#include "platform/frame_pacer.h"

namespace breko {

class PacedFrontend : public Frontend {
 public:
  using Clock = FramePacer::Clock;

  // The display kind the program's Host reports (see Host::query_display_kind).
  virtual std::uint8_t display_kind() const = 0;
  // The console the frontend shows from now on, holding the glyphs it starts with.
  virtual void attach(Console& console) { static_cast<void>(console); }
  // Gives back what the frontend took over. Closing twice is harmless.
  virtual void close() = 0;
  // The program has ended with `code`: closes and ends the process.
  [[noreturn]] virtual void end(int code);
  // What runs when the display is lost, just before the program ends; it must be safe where a
  // signal handler is. A frontend that cannot lose its display never runs it.
  virtual void set_on_display_lost(void (*)()) {}

  // Once per machine instruction during Run: the pacer alone, unless it is time to look.
  void poll(Console& console) override {
    const FramePacer::Due due = pacer_.poll();
    if (due.look) [[unlikely]]
      look(console, due);
  }
  void wait(Console& console) final { wait_for_input(console, std::nullopt); }
  void wait_until(Console& console, Clock::time_point until) final { wait_for_input(console, until); }

 protected:
  // Takes the keys that came and presents the screen when `due.present` says a frame is due.
  virtual void look(Console& console, const FramePacer::Due& due) = 0;
  // Presents the screen as it is now (a frontend that presents nothing of its own may only
  // take the keys that came).
  virtual void present_now(Console& console) = 0;
  // Sleeps until input comes, the frontend has something to show, or `until`; pushes the keys
  // that came. `now` is the time of the caller's last look at the clock.
  virtual void await_input(Console& console, Clock::time_point now,
                           std::optional<Clock::time_point> until) = 0;
  // A frame went out at `now`.
  void presented(Clock::time_point now) { pacer_.presented(now); }

 private:
  // wait, and wait_until when `until` is given.
  void wait_for_input(Console& console, std::optional<Clock::time_point> until);

  FramePacer pacer_;
};

}  // namespace breko
