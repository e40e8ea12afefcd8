/*
 * Ends the process, and waits for input by presenting around each sleep.
 */
#include "platform/paced_frontend.h"

#include <cstdlib>

namespace breko {

void PacedFrontend::end(int code) {
  close();
  std::exit(code);
}

void PacedFrontend::wait_for_input(Console& console, std::optional<Clock::time_point> until) {
  present_now(console);
  while (!console.has_pending_input()) {
    const Clock::time_point now = Clock::now();
    // Pending input is checked first, so a queued key wins over a passed limit.
    if (until && now >= *until) return;
    await_input(console, now, until);
    present_now(console);
  }
}

}  // namespace breko
