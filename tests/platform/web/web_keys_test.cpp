/*
 * Runs browser key events through map_browser_key and compares the result with what a BIOS would
 * have given the program. Each Case holds an event's key, code and modifiers beside the expected
 * WebKeyCodes, and one parameterised test serves both lists of cases. A result is a string of key
 * codes plus a break flag, so that a key giving nothing and a key that breaks can be told apart.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace breko::web {
namespace {

struct Case {
  const char* what;
  // The character or key name the layout gives. It decides Ctrl letters, so y on KeyZ with Ctrl is
  // 79h & 1Fh = 19h.
  const char* key;
  // The physical key, which may be empty: End and æ must still work by key alone.
  const char* code;
  // Windows reports AltGr with Ctrl and Alt as well; such an event must give its character, @ or
  // [, and not a control code.
  unsigned mods;
  WebKeyCodes expected;
};

// An extended key is a zero byte and then its scan code. The list of chars keeps that leading
// zero; a string built from a C string would end at it.
WebKeyCodes ext(std::uint8_t scan) { return {std::string{'\0', static_cast<char>(scan)}, false}; }
// The expected bytes are code page bytes, not UTF-8: æ is the single byte 91h.
WebKeyCodes codes(std::string c) { return {std::move(c), false}; }
const WebKeyCodes kNothing{};
const WebKeyCodes kBreak{"", true};

class BrowserKeyTest : public ::testing::TestWithParam<Case> {};

// On the number pad key decides, not the Num Lock bit: Numpad8 gives 8 when key is 8 and Up when
// it is ArrowUp.
TEST_P(BrowserKeyTest, GivesWhatTheBiosGives) {
  const Case& c = GetParam();
  const WebKeyCodes got = map_browser_key({c.key, c.code, c.mods});
  EXPECT_EQ(got.codes, c.expected.codes) << c.what;
  // kNothing and kBreak have the same empty codes, so this comparison is what separates them.
  EXPECT_EQ(got.is_break, c.expected.is_break) << c.what;
}

// Keys as Chromium reports them (a test's synthesised Danish letters come without a code).
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyTest,
    ::testing::Values(
        Case{"F1", "F1", "F1", 0, ext(scan::kF1)},
        Case{"Up", "ArrowUp", "ArrowUp", 0, ext(scan::kUp)},
        Case{"Home", "Home", "Home", 0, ext(scan::kHome)},
        Case{"End without a code", "End", "", 0, ext(scan::kEnd)},
        Case{"PgDn", "PageDown", "PageDown", 0, ext(scan::kPgDn)},
        Case{"Ctrl-PgUp", "PageUp", "PageUp", mod::kCtrl, ext(scan::kCtrlPgUp)},
        Case{"Ins", "Insert", "Insert", 0, ext(scan::kIns)},
        Case{"Del", "Delete", "Delete", 0, ext(scan::kDel)},
        Case{"Enter", "Enter", "Enter", 0, codes("\r")},
        Case{"pad Enter", "Enter", "NumpadEnter", 0, codes("\r")},
        Case{"ESC", "Escape", "Escape", 0, codes("\x1b")},
        Case{"Tab", "Tab", "Tab", 0, codes("\t")},
        Case{"Shift-Tab", "Tab", "Tab", mod::kShift, ext(0x0F)},
        Case{"Backspace", "Backspace", "Backspace", 0, codes("\b")},
        Case{"a", "a", "KeyA", 0, codes("a")},
        Case{"Shift-a", "A", "KeyA", mod::kShift, codes("A")},
        Case{"space", " ", "Space", 0, codes(" ")},
        Case{"æ", "æ", "", 0, codes("\x91")},
        Case{"Æ", "Æ", "Semicolon", mod::kShift, codes("\x92")},
        Case{"å on its Danish key", "å", "BracketLeft", 0, codes("\x86")},
        Case{"a dead key waits for the next", "Dead", "BracketRight", 0, kNothing},
        Case{"é after a dead key", "é", "KeyE", 0, codes("\x82")},
        Case{"AltGr-2 (@), as Linux reports it", "@", "Digit2", mod::kAltGraph, codes("@")},
        Case{"AltGr-2, as Windows reports it", "@", "Digit2", mod::kAltGraph | mod::kCtrl | mod::kAlt,
             codes("@")},
        Case{"a character without a code", "€", "KeyE", mod::kAltGraph, kNothing},
        Case{"Ctrl-E", "e", "KeyE", mod::kCtrl, codes("\x05")},
        Case{"Ctrl-Y by the layout's letter", "y", "KeyZ", mod::kCtrl, codes("\x19")},
        Case{"Ctrl-C breaks", "c", "KeyC", mod::kCtrl, kBreak},
        Case{"Alt-X", "x", "KeyX", mod::kAlt, ext(0x2D)},
        Case{"Alt-1", "1", "Digit1", mod::kAlt, ext(0x78)},
        Case{"pad 8 with Num Lock: the digit", "8", "Numpad8", mod::kNumLock, codes("8")},
        Case{"pad 8 without Num Lock: Up", "ArrowUp", "Numpad8", 0, ext(scan::kUp)},
        // Headless Chromium (and, inferred, macOS) reports Num Lock off while the pad types.
        Case{"pad 1 typing 1 with Num Lock reported off", "1", "Numpad1", 0, codes("1")},
        Case{"pad decimal typing a comma", ",", "NumpadDecimal", 0, codes(",")},
        Case{"Ctrl+[ is ESC", "[", "BracketLeft", mod::kCtrl, codes("\x1b")},
        Case{"Ctrl+[ on a layout with [ elsewhere", "[", "Digit8", mod::kCtrl, codes("\x1b")},
        Case{"AltGr+8 typing [ stays [", "[", "Digit8", mod::kAltGraph | mod::kCtrl | mod::kAlt,
             codes("[")},
        Case{"Shift alone", "Shift", "ShiftLeft", mod::kShift, kNothing},
        Case{"the system's Meta keys stay the system's", "c", "KeyC", mod::kMeta, kNothing},
        Case{"Ctrl-plus (zoom) stays the browser's", "+", "Minus", mod::kCtrl, kNothing}));

// The second keys of the keys browsers keep (web_keys.h).
INSTANTIATE_TEST_SUITE_P(
    SecondKeys, BrowserKeyTest,
    ::testing::Values(
        Case{"Alt+PgUp for Ctrl+PgUp", "PageUp", "PageUp", mod::kAlt, ext(scan::kCtrlPgUp)},
        Case{"Alt+PgDn for Ctrl+PgDn", "PageDown", "PageDown", mod::kAlt, ext(scan::kCtrlPgDn)},
        Case{"Alt+N for Ctrl+N", "n", "KeyN", mod::kAlt, codes("\x0e")},
        Case{"Ctrl+N itself, where it reaches the page", "n", "KeyN", mod::kCtrl, codes("\x0e")},
        Case{"Alt+M stays Alt+M", "m", "KeyM", mod::kAlt, ext(0x32)}));

}  // namespace
}  // namespace breko::web
