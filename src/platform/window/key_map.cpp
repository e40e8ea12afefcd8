#include "platform/window/key_map.h"

#include <array>

#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko::window {

namespace {

// What the BIOS gives for a key alone and with Shift, Ctrl or Alt; 0 where it gives nothing.
struct Codes {
  std::uint8_t normal, shift, ctrl, alt;
};

struct ExtendedKey {
  SDL_Scancode scancode;
  Codes codes;
};

// Function keys and the grey cursor block (enhanced-keyboard codes for Ctrl and Alt).
constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDL_SCANCODE_F1, {0x3B, 0x54, 0x5E, 0x68}},
    {SDL_SCANCODE_F2, {0x3C, 0x55, 0x5F, 0x69}},
    {SDL_SCANCODE_F3, {0x3D, 0x56, 0x60, 0x6A}},
    {SDL_SCANCODE_F4, {0x3E, 0x57, 0x61, 0x6B}},
    {SDL_SCANCODE_F5, {0x3F, 0x58, 0x62, 0x6C}},
    {SDL_SCANCODE_F6, {0x40, 0x59, 0x63, 0x6D}},
    {SDL_SCANCODE_F7, {0x41, 0x5A, 0x64, 0x6E}},
    {SDL_SCANCODE_F8, {0x42, 0x5B, 0x65, 0x6F}},
    {SDL_SCANCODE_F9, {0x43, 0x5C, 0x66, 0x70}},
    {SDL_SCANCODE_F10, {0x44, 0x5D, 0x67, 0x71}},
    {SDL_SCANCODE_F11, {0x85, 0x87, 0x89, 0x8B}},
    {SDL_SCANCODE_F12, {0x86, 0x88, 0x8A, 0x8C}},
    {SDL_SCANCODE_HOME, {scan::kHome, scan::kHome, 0x77, 0x97}},
    {SDL_SCANCODE_UP, {scan::kUp, scan::kUp, 0x8D, 0x98}},
    {SDL_SCANCODE_PAGEUP, {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0x99}},
    {SDL_SCANCODE_LEFT, {scan::kLeft, scan::kLeft, 0x73, 0x9B}},
    {SDL_SCANCODE_RIGHT, {scan::kRight, scan::kRight, 0x74, 0x9D}},
    {SDL_SCANCODE_END, {scan::kEnd, scan::kEnd, 0x75, 0x9F}},
    {SDL_SCANCODE_DOWN, {scan::kDown, scan::kDown, 0x91, 0xA0}},
    {SDL_SCANCODE_PAGEDOWN, {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0xA1}},
    {SDL_SCANCODE_INSERT, {scan::kIns, scan::kIns, 0x92, 0xA2}},
    {SDL_SCANCODE_DELETE, {scan::kDel, scan::kDel, 0x93, 0xA3}},
}};

// The number pad as cursor keys, when Num Lock is off (or Shift inverts it). Alt on the pad
// types character codes on a PC, which is left out here.
constexpr std::array<ExtendedKey, 11> kPadKeys = {{
    {SDL_SCANCODE_KP_7, {scan::kHome, scan::kHome, 0x77, 0}},
    {SDL_SCANCODE_KP_8, {scan::kUp, scan::kUp, 0x8D, 0}},
    {SDL_SCANCODE_KP_9, {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0}},
    {SDL_SCANCODE_KP_4, {scan::kLeft, scan::kLeft, 0x73, 0}},
    {SDL_SCANCODE_KP_5, {0x4C, 0x4C, 0x8F, 0}},
    {SDL_SCANCODE_KP_6, {scan::kRight, scan::kRight, 0x74, 0}},
    {SDL_SCANCODE_KP_1, {scan::kEnd, scan::kEnd, 0x75, 0}},
    {SDL_SCANCODE_KP_2, {scan::kDown, scan::kDown, 0x91, 0}},
    {SDL_SCANCODE_KP_3, {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0}},
    {SDL_SCANCODE_KP_0, {scan::kIns, scan::kIns, 0x92, 0}},
    {SDL_SCANCODE_KP_PERIOD, {scan::kDel, scan::kDel, 0x93, 0}},
}};

// Keys with a code of their own; a value marked with kExt is the scan code of an extended key.
constexpr std::uint16_t kExt = 0x100;
struct CodeKey {
  SDL_Scancode scancode;
  std::uint16_t normal, shift, ctrl, alt;
};
constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {SDL_SCANCODE_RETURN, key::kEnter, key::kEnter, 10, kExt | 0x1C},
    {SDL_SCANCODE_KP_ENTER, key::kEnter, key::kEnter, 10, kExt | 0xA6},
    {SDL_SCANCODE_TAB, key::kTab, kExt | 0x0F, kExt | 0x94, kExt | 0xA5},
    {SDL_SCANCODE_BACKSPACE, key::kBackspace, key::kBackspace, 127, kExt | 0x0E},
    {SDL_SCANCODE_ESCAPE, key::kEsc, key::kEsc, key::kEsc, kExt | 0x01},
}};

// The scan codes of the letter keys A..Z, by the key's place (as the BIOS reports Alt-letters).
constexpr std::array<std::uint8_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

struct Mods {
  bool shift, ctrl, alt, left_alt, alt_gr, num_lock;
};

Mods mods_of(std::uint16_t m) {
  return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0,     (m & KMOD_ALT) != 0,
          (m & KMOD_LALT) != 0,  (m & (KMOD_RALT | KMOD_MODE)) != 0, (m & KMOD_NUM) != 0};
}

template <typename T>
T pick(const Mods& m, T normal, T shift, T ctrl, T alt) {
  return m.alt ? alt : m.ctrl ? ctrl : m.shift ? shift : normal;
}

KeyAction extended(std::uint8_t scan) {
  if (scan == 0) return {KeyAction::Kind::kNone, 0, true};
  return {KeyAction::Kind::kExtended, scan, true};
}

KeyAction code(std::uint8_t c) { return {KeyAction::Kind::kCode, c, true}; }

// Keys whose press brings a text event: SDL gives them their character as the key code.
bool makes_text(SDL_Keycode k) {
  return (k & SDLK_SCANCODE_MASK) == 0 && k >= SDLK_SPACE && k != SDLK_DELETE;
}

int letter_index(SDL_Scancode sc, SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>(k - SDLK_a);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return sc - SDL_SCANCODE_A;
  return -1;
}

}  // namespace

KeyAction map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  const Mods m = mods_of(modifiers);
  for (const ExtendedKey& e : kExtendedKeys)
    if (e.scancode == scancode) return extended(pick(m, e.codes.normal, e.codes.shift, e.codes.ctrl, e.codes.alt));
  for (const ExtendedKey& e : kPadKeys) {
    if (e.scancode != scancode) continue;
    // With Num Lock on the pad types digits (Shift turns it round): the text event has them.
    if (m.num_lock != m.shift && !m.ctrl && !m.alt) return {};
    return extended(pick(m, e.codes.normal, e.codes.normal, e.codes.ctrl, e.codes.alt));
  }
  for (const CodeKey& c : kCodeKeys) {
    if (c.scancode != scancode) continue;
    const std::uint16_t v = pick(m, c.normal, c.shift, c.ctrl, c.alt);
    return (v & kExt) ? extended(static_cast<std::uint8_t>(v)) : code(static_cast<std::uint8_t>(v));
  }
  if (scancode == SDL_SCANCODE_PAUSE && m.ctrl) return {KeyAction::Kind::kBreak, key::kCtrlC, true};

  if (!makes_text(keycode) && !(scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)) return {};
  // AltGr (Ctrl and AltGr on some systems) makes characters of the layout: the text has them.
  if (m.alt_gr) return {};
  if (m.ctrl) {
    const int letter = letter_index(scancode, keycode);
    if (letter < 0) return {KeyAction::Kind::kNone, 0, true};
    if (letter == 'C' - 'A') return {KeyAction::Kind::kBreak, key::kCtrlC, true};
    return code(static_cast<std::uint8_t>(letter + 1));
  }
  if (m.left_alt) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
      return extended(kLetterScans[static_cast<std::size_t>(scancode - SDL_SCANCODE_A)]);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
      return extended(static_cast<std::uint8_t>(0x78 + (scancode - SDL_SCANCODE_1)));
    if (scancode == SDL_SCANCODE_MINUS) return extended(0x82);
    if (scancode == SDL_SCANCODE_EQUALS) return extended(0x83);
    return {KeyAction::Kind::kNone, 0, true};
  }
  return {};
}

std::string text_input_codes(std::string_view utf8) {
  std::string out;
  for (const char ch : cp865::from_utf8(utf8)) {
    const auto code = static_cast<unsigned char>(ch);
    // A typed character never stands for a control key, nor for the first half of an
    // extended key.
    if (code >= 0x20 && code != 0x7F) out += ch;
  }
  return out;
}

}  // namespace breko::window
