// Key presses as a PC keyboard's BIOS gives them, for every frontend that gets key presses with
// their place on the keyboard (the window, the browser): an extended key as 0 and its scan code
// (separate codes for Shift, Ctrl and Alt where the BIOS has them), Enter, Tab, Backspace and
// ESC as their codes, Ctrl and a letter as the control code. Printable characters are not taken
// from key presses but from the text the system makes of them, so that the keyboard layout,
// AltGr and dead keys work; a key that is delivered here, or that the BIOS gives no text for
// (Alt or Ctrl with a printable key), drops the text it may bring, so that nothing arrives twice.
//
// The tables know keys only by place (PcKey); each frontend names its own keys that way
// (sdl_keys.h, the browser's web_keys.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace breko::pc {

// A key by its place on a PC keyboard; kOther is any key the tables have no row for.
enum class PcKey : std::uint8_t {
  kOther,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kPad7, kPad8, kPad9, kPad4, kPad5, kPad6, kPad1, kPad2, kPad3, kPad0, kPadPeriod,
  kEnter, kPadEnter, kTab, kBackspace, kEsc, kPause,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k1, k2, k3, k4, k5, k6, k7, k8, k9, k0, kMinus, kEquals,
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
  bool left_alt = false;  // Alt as the BIOS sees it (AltGr is the right Alt on many layouts)
  bool alt_gr = false;
  bool num_lock = false;
};

struct KeyPress {
  PcKey key = PcKey::kOther;
  // The letter the layout puts on the key, 0 for A .. 25 for Z, or -1 for none.
  int layout_letter = -1;
  // Whether the press brings text (a printable character of the layout).
  bool makes_text = false;
  Modifiers mods;
};

struct KeyAction {
  enum class Kind { kNone, kCode, kExtended, kBreak };
  Kind kind = Kind::kNone;
  std::uint8_t value = 0;  // the code, or the scan code of an extended key
  // The text input that follows this key press belongs to it and is not delivered.
  bool drop_text = false;
  bool operator==(const KeyAction&) const = default;
};

KeyAction map_key_down(const KeyPress& press);

// Hands the key to the console as the keyboard would.
void deliver(Console& console, const KeyAction& action);

// What typed text gives the program: the CP865 codes of its characters. A character the code
// page lacks (€) is refused, and so is one whose code would stand for a control key (the VGA
// symbols of the low codes, ⌂): the frontend beeps for them, as the program does for a key it
// refuses. § and ¶, which a Danish keyboard types and the code page has at 15h and 14h, are
// delivered with those codes, as a PC's Danish keyboard driver gives them.
struct TypedText {
  std::string codes;
  bool refused = false;  // a character was refused
  bool operator==(const TypedText&) const = default;
};
TypedText typed_text(std::string_view utf8);
// The codes alone, for a frontend whose own rule settles refused characters.
std::string text_input_codes(std::string_view utf8);

}  // namespace breko::pc
