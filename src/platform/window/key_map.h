// SDL key presses as a PC keyboard's BIOS gives them: an extended key as 0 and its scan code
// (separate codes for Shift, Ctrl and Alt where the BIOS has them), Enter, Tab, Backspace and
// ESC as their codes, Ctrl and a letter as the control code. Printable characters are not
// taken from key presses but from SDL's text input, so that the keyboard layout, AltGr and dead
// keys work; a key that is delivered here, or that the BIOS gives no text for (Alt or Ctrl with
// a printable key), drops the text event it may bring, so that nothing arrives twice.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace breko::window {

struct KeyAction {
  enum class Kind { kNone, kCode, kExtended, kBreak };
  Kind kind = Kind::kNone;
  std::uint8_t value = 0;  // the code, or the scan code of an extended key
  // The text input that follows this key press belongs to it and is not delivered.
  bool drop_text = false;
  bool operator==(const KeyAction&) const = default;
};

KeyAction map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

// The CP865 codes of typed text; characters the code page lacks (and control codes) are dropped.
std::string text_input_codes(std::string_view utf8);

}  // namespace breko::window
