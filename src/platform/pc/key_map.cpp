#include "platform/pc/key_map.h"

#include <array>
#include <optional>

#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko::pc {

namespace {

// What the BIOS gives for a key alone and with Shift, Ctrl or Alt; 0 where it gives nothing.
struct Codes {
  std::uint8_t normal, shift, ctrl, alt;
};

struct ExtendedKey {
  PcKey key;
  Codes codes;
};

// Function keys and the grey cursor block (enhanced-keyboard codes for Ctrl and Alt).
constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {PcKey::kF1, {0x3B, 0x54, 0x5E, 0x68}},
    {PcKey::kF2, {0x3C, 0x55, 0x5F, 0x69}},
    {PcKey::kF3, {0x3D, 0x56, 0x60, 0x6A}},
    {PcKey::kF4, {0x3E, 0x57, 0x61, 0x6B}},
    {PcKey::kF5, {0x3F, 0x58, 0x62, 0x6C}},
    {PcKey::kF6, {0x40, 0x59, 0x63, 0x6D}},
    {PcKey::kF7, {0x41, 0x5A, 0x64, 0x6E}},
    {PcKey::kF8, {0x42, 0x5B, 0x65, 0x6F}},
    {PcKey::kF9, {0x43, 0x5C, 0x66, 0x70}},
    {PcKey::kF10, {0x44, 0x5D, 0x67, 0x71}},
    {PcKey::kF11, {0x85, 0x87, 0x89, 0x8B}},
    {PcKey::kF12, {0x86, 0x88, 0x8A, 0x8C}},
    {PcKey::kHome, {scan::kHome, scan::kHome, 0x77, 0x97}},
    {PcKey::kUp, {scan::kUp, scan::kUp, 0x8D, 0x98}},
    {PcKey::kPgUp, {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0x99}},
    {PcKey::kLeft, {scan::kLeft, scan::kLeft, 0x73, 0x9B}},
    {PcKey::kRight, {scan::kRight, scan::kRight, 0x74, 0x9D}},
    {PcKey::kEnd, {scan::kEnd, scan::kEnd, 0x75, 0x9F}},
    {PcKey::kDown, {scan::kDown, scan::kDown, 0x91, 0xA0}},
    {PcKey::kPgDn, {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0xA1}},
    {PcKey::kIns, {scan::kIns, scan::kIns, 0x92, 0xA2}},
    {PcKey::kDel, {scan::kDel, scan::kDel, 0x93, 0xA3}},
}};

// The number pad as cursor keys, when Num Lock is off (or Shift inverts it). Alt on the pad
// types character codes on a PC, which is left out here.
constexpr std::array<ExtendedKey, 11> kPadKeys = {{
    {PcKey::kPad7, {scan::kHome, scan::kHome, 0x77, 0}},
    {PcKey::kPad8, {scan::kUp, scan::kUp, 0x8D, 0}},
    {PcKey::kPad9, {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0}},
    {PcKey::kPad4, {scan::kLeft, scan::kLeft, 0x73, 0}},
    {PcKey::kPad5, {0x4C, 0x4C, 0x8F, 0}},
    {PcKey::kPad6, {scan::kRight, scan::kRight, 0x74, 0}},
    {PcKey::kPad1, {scan::kEnd, scan::kEnd, 0x75, 0}},
    {PcKey::kPad2, {scan::kDown, scan::kDown, 0x91, 0}},
    {PcKey::kPad3, {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0}},
    {PcKey::kPad0, {scan::kIns, scan::kIns, 0x92, 0}},
    {PcKey::kPadPeriod, {scan::kDel, scan::kDel, 0x93, 0}},
}};

// Keys with a code of their own; a value marked with kExt is the scan code of an extended key.
constexpr std::uint16_t kExt = 0x100;
struct CodeKey {
  PcKey key;
  std::uint16_t normal, shift, ctrl, alt;
};
constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {PcKey::kEnter, key::kEnter, key::kEnter, 10, kExt | 0x1C},
    {PcKey::kPadEnter, key::kEnter, key::kEnter, 10, kExt | 0xA6},
    {PcKey::kTab, key::kTab, kExt | 0x0F, kExt | 0x94, kExt | 0xA5},
    {PcKey::kBackspace, key::kBackspace, key::kBackspace, 127, kExt | 0x0E},
    {PcKey::kEsc, key::kEsc, key::kEsc, key::kEsc, kExt | 0x01},
}};

// The scan codes of the letter keys A..Z, by the key's place (as the BIOS reports Alt-letters).
constexpr std::array<std::uint8_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

template <typename T>
T pick(const Modifiers& m, T normal, T shift, T ctrl, T alt) {
  return m.alt ? alt : m.ctrl ? ctrl : m.shift ? shift : normal;
}

constexpr int index_from(PcKey key, PcKey first) { return static_cast<int>(key) - static_cast<int>(first); }
constexpr bool in_range(PcKey key, PcKey first, PcKey last) { return key >= first && key <= last; }

KeyAction extended(std::uint8_t scan) {
  if (scan == 0) return {KeyAction::Kind::kNone, 0, true};
  return {KeyAction::Kind::kExtended, scan, true};
}

KeyAction code(std::uint8_t c) { return {KeyAction::Kind::kCode, c, true}; }

}  // namespace

KeyAction map_key_down(const KeyPress& press) {
  const PcKey key = press.key;
  const Modifiers& m = press.mods;
  for (const ExtendedKey& e : kExtendedKeys)
    if (e.key == key) return extended(pick(m, e.codes.normal, e.codes.shift, e.codes.ctrl, e.codes.alt));
  for (const ExtendedKey& e : kPadKeys) {
    if (e.key != key) continue;
    // With Num Lock on the pad types digits (Shift turns it round): the text event has them.
    if (m.num_lock != m.shift && !m.ctrl && !m.alt) return {};
    return extended(pick(m, e.codes.normal, e.codes.normal, e.codes.ctrl, e.codes.alt));
  }
  for (const CodeKey& c : kCodeKeys) {
    if (c.key != key) continue;
    const std::uint16_t v = pick(m, c.normal, c.shift, c.ctrl, c.alt);
    return (v & kExt) ? extended(static_cast<std::uint8_t>(v)) : code(static_cast<std::uint8_t>(v));
  }
  if (key == PcKey::kPause && m.ctrl) return {KeyAction::Kind::kBreak, key::kCtrlC, true};

  const bool letter_key = in_range(key, PcKey::kA, PcKey::kZ);
  if (!press.makes_text && !letter_key) return {};
  // AltGr (Ctrl and AltGr on some systems) makes characters of the layout: the text has them.
  if (m.alt_gr) return {};
  if (m.ctrl) {
    const int letter = press.layout_letter >= 0 ? press.layout_letter
                       : letter_key             ? index_from(key, PcKey::kA)
                                                : -1;
    if (letter < 0) return {KeyAction::Kind::kNone, 0, true};
    if (letter == 'C' - 'A') return {KeyAction::Kind::kBreak, key::kCtrlC, true};
    return code(static_cast<std::uint8_t>(letter + 1));
  }
  if (m.left_alt) {
    if (letter_key) return extended(kLetterScans[static_cast<std::size_t>(index_from(key, PcKey::kA))]);
    if (in_range(key, PcKey::k1, PcKey::k0)) return extended(static_cast<std::uint8_t>(0x78 + index_from(key, PcKey::k1)));
    if (key == PcKey::kMinus) return extended(0x82);
    if (key == PcKey::kEquals) return extended(0x83);
    return {KeyAction::Kind::kNone, 0, true};
  }
  return {};
}

void deliver(Console& console, const KeyAction& action) {
  switch (action.kind) {
    case KeyAction::Kind::kCode: console.push_key(action.value); break;
    case KeyAction::Kind::kExtended: console.push_extended(action.value); break;
    case KeyAction::Kind::kBreak: console.push_break(); break;
    case KeyAction::Kind::kNone: break;
  }
}

TypedText typed_text(std::string_view utf8) {
  TypedText typed;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = cp865::decode_utf8(utf8, i);
    const auto code = c ? cp865::from_unicode(*c) : std::nullopt;
    // A typed character never stands for a control key, nor for the first half of an
    // extended key: of the low codes only the two signs a keyboard types are characters.
    if (code && ((*code >= 0x20 && *code != 0x7F) || cp865::is_typed_symbol(*code)))
      typed.codes += static_cast<char>(*code);
    else
      typed.refused = true;
  }
  return typed;
}

std::string text_input_codes(std::string_view utf8) { return typed_text(utf8).codes; }

}  // namespace breko::pc
