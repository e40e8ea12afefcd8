/*
 * Turns the scancode, key code and modifier bits of an SDL key press into the pc::KeyPress that
 * pc::map_key_down takes. The scancode alone settles the key's place, by arithmetic or table; the
 * key code tells which letter the layout puts there and whether text will follow. Nothing is kept
 * between calls.
 */
#include "platform/window/sdl_keys.h"

#include <array>
#include <utility>

namespace breko::window {

using pc::KeyPress;
using pc::PcKey;

namespace {

// The keys SDL numbers apart from the letter and digit runs.
constexpr std::array<std::pair<SDL_Scancode, PcKey>, 35> kKeys = {{
    {SDL_SCANCODE_F1, PcKey::kF1},           {SDL_SCANCODE_F2, PcKey::kF2},
    {SDL_SCANCODE_F3, PcKey::kF3},           {SDL_SCANCODE_F4, PcKey::kF4},
    {SDL_SCANCODE_F5, PcKey::kF5},           {SDL_SCANCODE_F6, PcKey::kF6},
    {SDL_SCANCODE_F7, PcKey::kF7},           {SDL_SCANCODE_F8, PcKey::kF8},
    {SDL_SCANCODE_F9, PcKey::kF9},           {SDL_SCANCODE_F10, PcKey::kF10},
    {SDL_SCANCODE_F11, PcKey::kF11},         {SDL_SCANCODE_F12, PcKey::kF12},
    {SDL_SCANCODE_HOME, PcKey::kHome},       {SDL_SCANCODE_UP, PcKey::kUp},
    {SDL_SCANCODE_PAGEUP, PcKey::kPgUp},     {SDL_SCANCODE_LEFT, PcKey::kLeft},
    {SDL_SCANCODE_RIGHT, PcKey::kRight},     {SDL_SCANCODE_END, PcKey::kEnd},
    {SDL_SCANCODE_DOWN, PcKey::kDown},       {SDL_SCANCODE_PAGEDOWN, PcKey::kPgDn},
    {SDL_SCANCODE_INSERT, PcKey::kIns},      {SDL_SCANCODE_DELETE, PcKey::kDel},
    {SDL_SCANCODE_KP_0, PcKey::kPad0},       {SDL_SCANCODE_KP_PERIOD, PcKey::kPadPeriod},
    {SDL_SCANCODE_RETURN, PcKey::kEnter},    {SDL_SCANCODE_KP_ENTER, PcKey::kPadEnter},
    {SDL_SCANCODE_TAB, PcKey::kTab},         {SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},
    {SDL_SCANCODE_ESCAPE, PcKey::kEsc},      {SDL_SCANCODE_PAUSE, PcKey::kPause},
    {SDL_SCANCODE_MINUS, PcKey::kMinus},     {SDL_SCANCODE_EQUALS, PcKey::kEquals},
    {SDL_SCANCODE_KP_7, PcKey::kPad7},       {SDL_SCANCODE_KP_8, PcKey::kPad8},
    {SDL_SCANCODE_KP_9, PcKey::kPad9},
}};

// SDL_SCANCODE_KP_1 .. KP_6 in SDL's order.
constexpr std::array<PcKey, 6> kPadOneToSix = {PcKey::kPad1, PcKey::kPad2, PcKey::kPad3,
                                               PcKey::kPad4, PcKey::kPad5, PcKey::kPad6};

PcKey place_of(SDL_Scancode sc) {
  // The offset carries over only while PcKey numbers its letters from kA without gaps, as SDL
  // does: SDL_SCANCODE_C gives kA + 2.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<PcKey>(static_cast<int>(PcKey::kA) + (sc - SDL_SCANCODE_A));
  // SDL puts 0 after 9, so the 0 key is k1 + 9, and PcKey's digits must run in that order too.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    return static_cast<PcKey>(static_cast<int>(PcKey::k1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_6)
    return kPadOneToSix[static_cast<std::size_t>(sc - SDL_SCANCODE_KP_1)];
  for (const auto& [scancode, key] : kKeys)
    if (scancode == sc) return key;
  // An unlisted key still gets its letter, text flag and modifiers from the caller.
  return PcKey::kOther;
}

}  // namespace

KeyPress sdl_key_press(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t m) {
  KeyPress p;
  p.key = place_of(scancode);
  // Place and letter can differ: on a French layout the key at Q's place sends SDLK_a, giving kQ
  // with letter 0.
  if (keycode >= SDLK_a && keycode <= SDLK_z) p.layout_letter = static_cast<int>(keycode - SDLK_a);
  // SDL gives a key that brings a text event its character as the key code.
  p.makes_text = (keycode & SDLK_SCANCODE_MASK) == 0 && keycode >= SDLK_SPACE && keycode != SDLK_DELETE;
  // Filled by position, so the order must match the fields of mods. KMOD_ALT covers both Alt keys:
  // right Alt sets the third and fifth flags, KMOD_MODE only the fifth.
  p.mods = {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0,
            (m & KMOD_LALT) != 0,  (m & (KMOD_RALT | KMOD_MODE)) != 0, (m & KMOD_NUM) != 0};
  return p;
}

}  // namespace breko::window
