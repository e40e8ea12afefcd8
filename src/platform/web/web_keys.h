// The browser's keydown events as PC key presses, through the window's BIOS tables (key_map.h).
// A browser names a key by its place (KeyboardEvent.code) and by what it types
// (KeyboardEvent.key); unlike the window, the typed text comes with the key press itself.
//
// Browsers keep some keys for themselves, out of a page's reach (Ctrl-N, Ctrl-PgUp and Ctrl-PgDn
// open or switch tabs). Each has a second key that works outside full screen:
//   Alt+PgUp  for Ctrl+PgUp      Alt+PgDn  for Ctrl+PgDn      Alt+N  for Ctrl+N
// (the BIOS gives Alt+PgUp, Alt+PgDn and Alt+N codes that the program has no use for).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/key_map.h"

namespace breko::web {

// The modifier bits the page sends with a key (KeyboardEvent's flags and getModifierState).
namespace mod {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kAltGraph = 8;
inline constexpr unsigned kMeta = 16;
inline constexpr unsigned kNumLock = 32;
}  // namespace mod

struct BrowserKey {
  std::string_view key;   // KeyboardEvent.key
  std::string_view code;  // KeyboardEvent.code; empty for characters a test synthesises
  unsigned mods = 0;
};

// What a key press gives the program: the codes in the order the console takes them (an
// extended key as 0 and its scan code), or a break. Nothing of either means the browser may
// keep the key for itself.
struct WebKeyCodes {
  std::string codes;
  bool is_break = false;
  bool empty() const { return codes.empty() && !is_break; }
};

pc::KeyPress browser_key_press(const BrowserKey& k);
WebKeyCodes map_browser_key(const BrowserKey& k);

}  // namespace breko::web
