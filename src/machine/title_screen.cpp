// Placeholder until the title screen's glyph tables are designed: waits for the key.
#include "machine/title_screen.h"

namespace breko {

void show_startup_screen(Console& console, Host&) {
  console.console_read_key();
  console.console_background(0);
  console.console_clear();
}

}  // namespace breko
