#include "platform/web/web_keys.h"

#include <array>
#include <utility>

namespace breko::web {

using pc::KeyAction;
using pc::KeyPress;
using pc::PcKey;

namespace {

// Names of keys by place, as KeyboardEvent.code gives them (and, for the named keys,
// KeyboardEvent.key too). Letters and digits are found by rule.
constexpr std::array<std::pair<std::string_view, PcKey>, 40> kNamedKeys = {{
    {"F1", PcKey::kF1},          {"F2", PcKey::kF2},
    {"F3", PcKey::kF3},          {"F4", PcKey::kF4},
    {"F5", PcKey::kF5},          {"F6", PcKey::kF6},
    {"F7", PcKey::kF7},          {"F8", PcKey::kF8},
    {"F9", PcKey::kF9},          {"F10", PcKey::kF10},
    {"F11", PcKey::kF11},        {"F12", PcKey::kF12},
    {"Home", PcKey::kHome},      {"ArrowUp", PcKey::kUp},
    {"PageUp", PcKey::kPgUp},    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight}, {"End", PcKey::kEnd},
    {"ArrowDown", PcKey::kDown}, {"PageDown", PcKey::kPgDn},
    {"Insert", PcKey::kIns},     {"Delete", PcKey::kDel},
    {"Numpad7", PcKey::kPad7},   {"Numpad8", PcKey::kPad8},
    {"Numpad9", PcKey::kPad9},   {"Numpad4", PcKey::kPad4},
    {"Numpad5", PcKey::kPad5},   {"Numpad6", PcKey::kPad6},
    {"Numpad1", PcKey::kPad1},   {"Numpad2", PcKey::kPad2},
    {"Numpad3", PcKey::kPad3},   {"Numpad0", PcKey::kPad0},
    {"NumpadDecimal", PcKey::kPadPeriod}, {"Enter", PcKey::kEnter},
    {"NumpadEnter", PcKey::kPadEnter}, {"Tab", PcKey::kTab},
    {"Backspace", PcKey::kBackspace}, {"Escape", PcKey::kEsc},
    {"Pause", PcKey::kPause},    {"Minus", PcKey::kMinus},
}};

PcKey offset(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

PcKey named(std::string_view name) {
  if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z')
    return offset(PcKey::kA, name[3] - 'A');
  if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '0' && name[5] <= '9')
    return name[5] == '0' ? PcKey::k0 : offset(PcKey::k1, name[5] - '1');
  if (name == "Equal") return PcKey::kEquals;
  for (const auto& [n, key] : kNamedKeys)
    if (n == name) return key;
  return PcKey::kOther;
}

// A key whose `key` is one character (one code point) types it.
bool is_one_character(std::string_view key) {
  if (key.empty()) return false;
  const auto b0 = static_cast<unsigned char>(key[0]);
  const std::size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  return key.size() == length;
}

// The keys whose Ctrl form browsers keep: with Alt in place of Ctrl they are their second keys.
constexpr std::array<PcKey, 3> kKeptWithCtrl = {PcKey::kPgUp, PcKey::kPgDn, PcKey::kN};

// A keypad key whose `key` is a digit or the decimal point types it, whatever the browser says
// of Num Lock: some report it off while the keypad types digits.
bool keypad_types(std::string_view key, std::string_view code) {
  if (!code.starts_with("Numpad") || key.size() != 1) return false;
  return (key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',';
}

}  // namespace

KeyPress browser_key_press(const BrowserKey& k) {
  KeyPress p;
  p.key = named(k.code);
  if (p.key == PcKey::kOther) p.key = named(k.key);
  // Ctrl+[ is ESC, as on a terminal: keyboards without an ESC key (a tablet's) have it.
  if (k.key == "[" && (k.mods & mod::kCtrl) != 0 && (k.mods & (mod::kAlt | mod::kAltGraph)) == 0) {
    p.key = PcKey::kEsc;
    return p;
  }
  p.makes_text = is_one_character(k.key);
  if (k.key.size() == 1) {
    const char c = k.key[0];
    if (c >= 'a' && c <= 'z') p.layout_letter = c - 'a';
    if (c >= 'A' && c <= 'Z') p.layout_letter = c - 'A';
  }
  const bool alt_graph = (k.mods & mod::kAltGraph) != 0;
  // Windows reports AltGr as Ctrl and Alt as well: with AltGraph set neither is the user's.
  p.mods.shift = (k.mods & mod::kShift) != 0;
  p.mods.ctrl = (k.mods & mod::kCtrl) != 0 && !alt_graph;
  p.mods.alt = (k.mods & mod::kAlt) != 0 && !alt_graph;
  p.mods.left_alt = p.mods.alt;
  p.mods.alt_gr = alt_graph;
  p.mods.num_lock = (k.mods & mod::kNumLock) != 0;
  // The BIOS's pad types digits when Num Lock and Shift differ.
  if (keypad_types(k.key, k.code)) p.mods.num_lock = !p.mods.shift;
  // A second key is the key it stands for with Ctrl.
  if (p.mods.alt && !p.mods.ctrl && !p.mods.shift) {
    for (const PcKey kept : kKeptWithCtrl) {
      if (kept != p.key) continue;
      p.mods.alt = p.mods.left_alt = false;
      p.mods.ctrl = true;
      if (kept == PcKey::kN) p.layout_letter = 'N' - 'A';
    }
  }
  return p;
}

WebKeyCodes map_browser_key(const BrowserKey& k) {
  WebKeyCodes out;
  // The Meta (Windows, Command) key's combinations belong to the system.
  if ((k.mods & mod::kMeta) != 0) return out;
  const KeyPress press = browser_key_press(k);
  const KeyAction a = pc::map_key_down(press);
  switch (a.kind) {
    case KeyAction::Kind::kCode: out.codes.push_back(static_cast<char>(a.value)); break;
    case KeyAction::Kind::kExtended:
      out.codes.push_back('\0');
      out.codes.push_back(static_cast<char>(a.value));
      break;
    case KeyAction::Kind::kBreak: out.is_break = true; break;
    case KeyAction::Kind::kNone:
      if (!a.drop_text && press.makes_text) out.codes = pc::text_input_codes(k.key);
      break;
  }
  return out;
}

}  // namespace breko::web
