/*
 * Reads keys and lets some of them act on the display before the caller sees them. A 0 from
 * read_key tells the caller to fetch the second code with read_extended_key.
 */
#include "screen/key_readers.h"

#include "screen/screen.h"
#include "screen/display.h"
#include "platform/key_codes.h"

namespace breko {

std::uint8_t read_key(Program& p) {
  const std::uint8_t k = p.console.console_read_key();
  if (k == key::kTab) {
    // The modulo closes the cycle: kDec (2) gives 3 % 3 = 0, which is kBin.
    p.display.mode = static_cast<DisplayMode>((static_cast<int>(p.display.mode) + 1) % 3);
    draw_register_a(p);
    draw_register_p(p);
    // MemoryTop is at most 224, so the last cell is at most 255.
    for (int n = p.display.MemoryTop; n <= p.display.MemoryTop + 31; ++n) refresh_cell(p, n);
    draw_mode_indicator(p);
  }
  return k;
}

namespace {
int scroll_step(std::uint8_t scan_code) {
  switch (scan_code) {
    case scan::kUp: return -1;
    case scan::kDown: return 1;
    case scan::kPgUp: return -16;
    case scan::kPgDn: return 16;
    case scan::kCtrlPgUp: return -250;
    case scan::kCtrlPgDn: return 250;
    default: return 0;
  }
}
}  // namespace

std::uint8_t read_extended_key(Program& p) {
  p.LastKey = p.console.console_read_key();
  // A step of 0 means the code is no scroll key, and nothing is redrawn.
  if (const int step = scroll_step(p.LastKey)) {
    scroll_memory_window(p, step);
    restore_colours(p);
  }
  return p.LastKey;
}

}  // namespace breko
