// The title screen shown once before the main screen.
#pragma once

#include "platform/console.h"
#include "platform/host.h"

namespace breko {

// Shows the title screen, waits for a key and leaves a cleared black screen with the host's
// glyphs restored.
void show_startup_screen(Console& console, Host& host);

}  // namespace breko
