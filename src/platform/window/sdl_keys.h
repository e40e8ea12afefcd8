// SDL's key presses named by their place on a PC keyboard, for the shared BIOS tables
// (key_map.h).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc/key_map.h"

namespace breko::window {

pc::KeyPress sdl_key_press(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

inline pc::KeyAction map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  return pc::map_key_down(sdl_key_press(scancode, keycode, modifiers));
}

}  // namespace breko::window
