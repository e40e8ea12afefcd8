/*
 * Checks the two ways a key press reaches the program in the window frontend. map_key_down takes
 * SDL's scancode, keycode and modifiers and gives an extended key, a code, a break or nothing,
 * while text_input_codes and typed_text turn the UTF-8 of text input into code page bytes. A press
 * must come through one way and not both, so the expected KeyAction also says whether its text is
 * dropped. The key tables share one parameterised test; the text tests call the functions
 * directly.
 */
#include "platform/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace breko::window {

using namespace pc;  // the BIOS tables these tests read through SDL's names
namespace {

using Kind = KeyAction::Kind;

struct Case {
  const char* what;
  // The key's place on the keyboard. Alt combinations go by it, so an a on the Q key gives Alt-Q's
  // 10h.
  SDL_Scancode scancode;
  // The layout's character for the key. Ctrl combinations go by it when it is a Latin letter, and
  // by the place otherwise, as with 43Bh on the K key.
  SDL_Keycode keycode;
  // SDL's modifier bits tell left from right, which matters for Alt: the right one is AltGr and
  // leaves the key to its text, even along with left Ctrl.
  std::uint16_t mod;
  KeyAction expected;
};

// The true uses up the press, so that Alt-X gives its scan code and no x as text besides.
constexpr KeyAction ext(std::uint8_t scan) { return {Kind::kExtended, scan, true}; }
constexpr KeyAction code(std::uint8_t c) { return {Kind::kCode, c, true}; }
constexpr KeyAction kNone{};  // no key here; a printable key's character comes as text
constexpr KeyAction kNothing{Kind::kNone, 0, true};  // no key, and its text is dropped
constexpr KeyAction kBreak{Kind::kBreak, key::kCtrlC, true};

class KeyMapTest : public ::testing::TestWithParam<Case> {};

// F1 to F10 have a run of scan codes for each modifier: F1 is 54h with Shift, 5Eh with Ctrl and
// 68h with Alt. Alt goes before Ctrl, so F2 with both is 68h + 1 = 69h. Shift leaves Right
// unchanged, while Ctrl gives Left a code of its own, 73h.
TEST_P(KeyMapTest, GivesWhatTheBiosGives) {
  const Case& c = GetParam();
  EXPECT_EQ(map_key_down(c.scancode, c.keycode, c.mod), c.expected) << c.what;
}

// The codes the program relies on, and the Shift/Ctrl/Alt columns of the BIOS tables.
INSTANTIATE_TEST_SUITE_P(
    ExtendedKeys, KeyMapTest,
    ::testing::Values(
        Case{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ext(scan::kF1)},
        Case{"Shift-F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ext(0x54)},
        Case{"Ctrl-F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RCTRL, ext(0x5E)},
        Case{"Alt-F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ext(0x68)},
        Case{"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ext(0x44)},
        Case{"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ext(0x86)},
        Case{"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ext(scan::kHome)},
        Case{"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ext(scan::kEnd)},
        Case{"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ext(scan::kPgUp)},
        Case{"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ext(scan::kPgDn)},
        Case{"Ctrl-PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, ext(scan::kCtrlPgUp)},
        Case{"Ctrl-PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, ext(scan::kCtrlPgDn)},
        Case{"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ext(scan::kIns)},
        Case{"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ext(scan::kDel)},
        Case{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ext(scan::kUp)},
        Case{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ext(scan::kDown)},
        Case{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ext(scan::kLeft)},
        Case{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ext(scan::kRight)},
        Case{"Shift-Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RSHIFT, ext(scan::kRight)},
        Case{"Ctrl-Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ext(0x73)},
        Case{"Ctrl-Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, ext(0x77)},
        Case{"Alt-Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT, ext(0xA3)},
        Case{"Alt wins over Ctrl", SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT | KMOD_LCTRL, ext(0x69)},
        Case{"Num Lock does not change the grey keys", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NUM,
             ext(scan::kHome)},
        Case{"Shift-F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, ext(0x87)}));

// Digits come when just one of Num Lock and Shift is on: with both, pad 8 gives Up, and with Shift
// alone the digit. A digit is expected as kNone, since its character comes as text. Enter gives
// its code even with Num Lock on.
INSTANTIATE_TEST_SUITE_P(
    NumberPad, KeyMapTest,
    ::testing::Values(
        Case{"pad 8, Num Lock off: Up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ext(scan::kUp)},
        Case{"pad 3, Num Lock off: PgDn", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, ext(scan::kPgDn)},
        Case{"pad 3 with Ctrl", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_LCTRL, ext(scan::kCtrlPgDn)},
        Case{"pad period, Num Lock off: Del", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ext(scan::kDel)},
        Case{"pad 8, Num Lock on: the digit comes as text", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, kNone},
        Case{"Shift turns Num Lock round", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, ext(scan::kUp)},
        Case{"Shift, Num Lock off: the digit", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, kNone},
        Case{"pad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, code(key::kEnter)},
        Case{"pad plus is always text", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, kNone}));

// These keys bring no text input, so map_key_down must supply their codes itself. Ctrl turns
// Enter's 13 into 10 and Backspace's 8 into 127; Shift makes Tab an extended key but leaves ESC as
// it is.
INSTANTIATE_TEST_SUITE_P(
    CodeKeys, KeyMapTest,
    ::testing::Values(
        Case{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, code(key::kEnter)},
        Case{"Ctrl-Enter: line feed", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, code(10)},
        Case{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, code(key::kTab)},
        Case{"Shift-Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ext(0x0F)},
        Case{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, code(key::kBackspace)},
        Case{"Ctrl-Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, code(127)},
        Case{"ESC", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, code(key::kEsc)},
        Case{"Shift-ESC", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LSHIFT, code(key::kEsc)}));

// Plain and shifted characters are left to text input. Ctrl with a letter gives its place in the
// alphabet, a = 1 to z = 26, except c, which breaks. Ctrl-1 and Alt-æ have no code but must still
// use up the press, or 1 and æ could be typed.
INSTANTIATE_TEST_SUITE_P(
    Printable, KeyMapTest,
    ::testing::Values(
        Case{"a: text", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, kNone},
        Case{"Shift-a: text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, kNone},
        Case{"space: text", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, kNone},
        Case{"æ on a Danish layout: text", SDL_SCANCODE_SEMICOLON, 0xE6, KMOD_NONE, kNone},
        Case{"Caps Lock changes nothing", SDL_SCANCODE_B, SDLK_b, KMOD_CAPS, kNone},
        Case{"Ctrl-A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, code(1)},
        Case{"Ctrl-E", SDL_SCANCODE_E, SDLK_e, KMOD_RCTRL, code(key::kCtrlE)},
        Case{"Ctrl-Shift-Y", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, code(key::kCtrlY)},
        Case{"Ctrl-Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, code(26)},
        Case{"Ctrl and the letter of the layout, not of the place", SDL_SCANCODE_Z, SDLK_y, KMOD_LCTRL,
             code(key::kCtrlY)},
        Case{"Ctrl and a letter key of a non-Latin layout: by its place", SDL_SCANCODE_K, 0x043B, KMOD_LCTRL,
             code(key::kCtrlK)},
        Case{"Ctrl-C: break", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, kBreak},
        Case{"Ctrl-Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, kBreak},
        Case{"Ctrl-1: nothing, and no text", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, kNothing},
        Case{"Alt-X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, ext(0x2D)},
        Case{"Alt-Q by the key's place", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, ext(0x10)},
        Case{"Alt-1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, ext(0x78)},
        Case{"Alt-0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, ext(0x81)},
        Case{"Alt-æ: nothing, and no text", SDL_SCANCODE_SEMICOLON, 0xE6, KMOD_LALT, kNothing},
        Case{"AltGr-2 (@ on a Danish layout): text", SDL_SCANCODE_2, SDLK_2, KMOD_RALT, kNone},
        Case{"AltGr as Ctrl and right Alt: text", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, kNone},
        Case{"a modifier alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, kNone},
        Case{"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, kNone}));

TEST(TextInput, DanishLettersBecomeTheirCodes) {
  EXPECT_EQ(text_input_codes("æøåÆØÅ½"), "\x91\x9B\x86\x92\x9D\x8F\xAB");
  EXPECT_EQ(text_input_codes("é"), "\x82");
  EXPECT_EQ(text_input_codes("Az 9"), "Az 9");
}

// Every character of a Danish keyboard (its four levels, dead keys with a letter) arrives as
// its code where the code page has it; the others are refused, for the frontend to beep.
TEST(TextInput, TheDanishKeyboardsCharactersArriveOrAreRefused) {
  struct Typed {
    const char* typed;
    // The codes that can be typed, and true if some character was left out.
    TypedText expected;
  };
  // A refused character does not spoil the rest: the row with € among the brackets keeps the
  // others in order and sets the flag.
  const Typed cases[] = {
      {"§", {"\x15", false}},  // Shift+½: the code page has it at 15h
      {"¶", {"\x14", false}},  // AltGr+Shift+½
      {"½", {"\xAB", false}},
      {"¤", {"\xAF", false}},
      {"£", {"\x9C", false}},
      {"±", {"\xF1", false}},
      {"¿", {"\xA8", false}},
      {"¡", {"\xAD", false}},
      {"µ", {"\xE6", false}},
      {"@$€{[]}|\\~", {"@${[]}|\\~", true}},
      {"€", {"", true}},
      {"¾", {"", true}},
      {"¥", {"", true}},
      {"ý", {"", true}},
      {"ä ö ü ñ", {"\x84 \x94 \x81 \xA4", false}},
  };
  for (const Typed& c : cases) EXPECT_EQ(typed_text(c.typed), c.expected) << c.typed;
}

// § and ¶ above are taken although their codes, 15h and 14h, are below 20h, so the rule cannot be
// a plain test for control codes.
TEST(TextInput, ControlLookalikesAreRefusedNotTyped) {
  // ► has the code 10h, which would arrive as Ctrl-P; ⌂ is 7Fh.
  EXPECT_EQ(typed_text("a►⌂b"), (TypedText{"ab", true}));
  // A tab is refused as text because the Tab key already gives its code through map_key_down.
  EXPECT_EQ(typed_text("\t"), (TypedText{"", true}));
  // text_input_codes drops € without telling; typed_text is the one that reports it.
  EXPECT_EQ(text_input_codes("€x"), "x");
}

}  // namespace
}  // namespace breko::window
