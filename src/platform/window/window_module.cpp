// The entry point of the window module (platform/module_entries.h).
#include <type_traits>

#include "platform/module_entries.h"
#include "platform/window/window_frontend.h"

breko::PacedFrontend* breko_window_open(std::string* error) {
  return breko::window::WindowFrontend::open(*error).release();
}
static_assert(std::is_same_v<decltype(&breko_window_open), breko::modules::WindowOpen>);
