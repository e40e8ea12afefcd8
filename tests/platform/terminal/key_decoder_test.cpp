#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_codes.h"

namespace breko::terminal {
namespace {

using namespace std::chrono_literals;
using Kind = DecodedKey::Kind;
using Keys = std::vector<DecodedKey>;

// The kind keeps scan codes apart from character codes of the same value: 0x3F is F5 here but '?'
// as a character.
constexpr DecodedKey ext(std::uint8_t scan) {
  return {Kind::kExtended, scan};
}
constexpr DecodedKey key(std::uint8_t c) {
  return {Kind::kCode, c};
}
constexpr DecodedKey kBreak{Kind::kBreak, 0};

const KeyDecoder::Clock::time_point t0{};

// Everything the bytes give, the timeout included.
Keys decode(const std::string& bytes) {
  // A new decoder for each call, so no half-read sequence carries over from one expectation to the
  // next.
  KeyDecoder d;
  Keys out;
  d.feed(bytes, t0, out);
  // One second is far beyond the escape timeout, so an unfinished sequence is forced out as keys.
  d.expire(t0 + 1s, out);
  return out;
}

// The label serves both as the failure message and as the source of the test's name.
struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class ExtendedKeys : public ::testing::TestWithParam<Case> {};

TEST_P(ExtendedKeys, DecodeToTheirScanCodes) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// One key has several spellings: F1 is ESC O P, ESC [ 1 1 ~ or ESC [ [ A. In xterm's form the
// number after the semicolon is the modifier, 2 for Shift, 3 for Alt and 5 for Ctrl, so "24;3~" is
// Alt-F12.
INSTANTIATE_TEST_SUITE_P(
    Dialects, ExtendedKeys,
    ::testing::Values(
        // xterm, normal and application cursor mode
        Case{"xterm Up", "\x1b[A", {ext(scan::kUp)}},
        Case{"xterm Down", "\x1b[B", {ext(scan::kDown)}},
        Case{"xterm Right", "\x1b[C", {ext(scan::kRight)}},
        Case{"xterm Left", "\x1b[D", {ext(scan::kLeft)}},
        Case{"xterm app Up", "\x1bOA", {ext(scan::kUp)}},
        Case{"xterm app Left", "\x1bOD", {ext(scan::kLeft)}},
        Case{"xterm Home", "\x1b[H", {ext(scan::kHome)}},
        Case{"xterm End", "\x1b[F", {ext(scan::kEnd)}},
        Case{"xterm app Home", "\x1bOH", {ext(scan::kHome)}},
        Case{"xterm app End", "\x1bOF", {ext(scan::kEnd)}},
        Case{"xterm F1", "\x1bOP", {ext(scan::kF1)}}, Case{"xterm F4", "\x1bOS", {ext(0x3E)}},
        Case{"xterm F5", "\x1b[15~", {ext(0x3F)}}, Case{"xterm F10", "\x1b[21~", {ext(0x44)}},
        Case{"xterm F12", "\x1b[24~", {ext(0x86)}},
        Case{"xterm PgUp", "\x1b[5~", {ext(scan::kPgUp)}},
        Case{"xterm PgDn", "\x1b[6~", {ext(scan::kPgDn)}},
        Case{"xterm Ins", "\x1b[2~", {ext(scan::kIns)}},
        Case{"xterm Del", "\x1b[3~", {ext(scan::kDel)}},
        Case{"xterm Ctrl-PgUp", "\x1b[5;5~", {ext(scan::kCtrlPgUp)}},
        Case{"xterm Ctrl-PgDn", "\x1b[6;5~", {ext(scan::kCtrlPgDn)}},
        Case{"xterm Ctrl-Left", "\x1b[1;5D", {ext(0x73)}},
        Case{"xterm Ctrl-Home", "\x1b[1;5H", {ext(0x77)}},
        Case{"xterm Shift-Up is Up", "\x1b[1;2A", {ext(scan::kUp)}},
        Case{"xterm Alt-Down", "\x1b[1;3B", {ext(0xA0)}},
        Case{"xterm Shift-F1", "\x1b[1;2P", {ext(0x54)}},
        Case{"xterm Ctrl-F1", "\x1b[1;5P", {ext(0x5E)}},
        Case{"xterm Alt-F12", "\x1b[24;3~", {ext(0x8C)}},
        Case{"xterm Shift-Tab", "\x1b[Z", {ext(0x0F)}},
        Case{"old xterm Ctrl-F1", "\x1bO5P", {ext(0x5E)}},
        // tmux and screen: vt220 editing keys
        Case{"tmux Home", "\x1b[1~", {ext(scan::kHome)}},
        Case{"tmux End", "\x1b[4~", {ext(scan::kEnd)}},
        // linux console
        Case{"linux F1", "\x1b[[A", {ext(scan::kF1)}}, Case{"linux F5", "\x1b[[E", {ext(0x3F)}},
        // rxvt
        Case{"rxvt Home", "\x1b[7~", {ext(scan::kHome)}},
        Case{"rxvt End", "\x1b[8~", {ext(scan::kEnd)}},
        Case{"rxvt F1", "\x1b[11~", {ext(scan::kF1)}},
        Case{"rxvt Ctrl-PgDn", "\x1b[6^", {ext(scan::kCtrlPgDn)}},
        Case{"rxvt Ctrl-Left", "\x1bOd", {ext(0x73)}},
        Case{"rxvt Shift-Up", "\x1b[a", {ext(scan::kUp)}},
        Case{"keypad Enter", "\x1bOM", {key(key::kEnter)}}),
    [](const ::testing::TestParamInfo<Case>& param_info) {
      // GoogleTest wants unique names without blanks or hyphens: "xterm Ctrl-PgUp" becomes
      // xtermCtrlPgUp. Labels that differ only in punctuation would collide.
      std::string name;
      for (const char* p = param_info.param.what; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST(KeyDecoder, OrdinaryKeysAreTheirCodesAsThePcGivesThem) {
  EXPECT_EQ(decode("aZ1 "), (Keys{key('a'), key('Z'), key('1'), key(' ')}));
  EXPECT_EQ(decode("\r"), Keys{key(key::kEnter)});
  EXPECT_EQ(decode("\t"), Keys{key(key::kTab)});
  EXPECT_EQ(decode("\x7f"), Keys{key(key::kBackspace)});
  EXPECT_EQ(decode("\b"), Keys{key(key::kBackspace)});
  EXPECT_EQ(decode("\x02\x05\x0b\x0e\x19\x1a"),
            (Keys{key(key::kCtrlB), key(key::kCtrlE), key(key::kCtrlK), key(key::kCtrlN),
                  key(key::kCtrlY), key(26)}));
  // Ctrl-C is byte 3 but comes out as its own kind, not as code 3 like the other control letters.
  EXPECT_EQ(decode("\x03"), Keys{kBreak});
  // Ctrl-@ arrives as a NUL byte, which must never reach the console as a lone extended prefix.
  EXPECT_EQ(decode(std::string(1, '\0')), Keys{ext(0x03)});
}

TEST(KeyDecoder, DanishLettersInUtf8BecomeCp865) {
  // Each letter is two bytes of UTF-8 but must give one key: C3 A6 is æ, 91h in CP865.
  EXPECT_EQ(decode("æøåÆØÅ½"),
            (Keys{key(0x91), key(0x9B), key(0x86), key(0x92), key(0x9D), key(0x8F), key(0xAB)}));
  // No code in CP865: refused (the frontend beeps). A VGA symbol of a control code ("←" is
  // drawn for 1Bh) is not typed as that control code; § and ¶ of a Danish keyboard are.
  constexpr DecodedKey kRefused{Kind::kRefused, 0};
  EXPECT_EQ(decode("€←x"), (Keys{kRefused, kRefused, key('x')}));
  EXPECT_EQ(decode("§¶"), (Keys{key(0x15), key(0x14)}));
  // A terminal sending Latin-1 rather than UTF-8.
  EXPECT_EQ(decode("\xe6"), Keys{key(0x91)});
}

// Bytes fed, or the clock checked, at a time after t0; then every key out so far, and when the
// decoder will next have something to do (nothing: nothing is pending). Each byte of an
// unfinished sequence or character starts the timeout again.
struct Step {
  bool expire;
  std::string bytes;
  std::chrono::milliseconds at;
  Keys out;
  std::optional<std::chrono::milliseconds> deadline;
};

Step feed_at(std::string bytes, std::chrono::milliseconds at, Keys out,
             std::optional<std::chrono::milliseconds> deadline) {
  return {false, std::move(bytes), at, std::move(out), deadline};
}
Step expire_at(std::chrono::milliseconds at, Keys out,
               std::optional<std::chrono::milliseconds> deadline) {
  return {true, "", at, std::move(out), deadline};
}

struct Timed {
  const char* what;
  std::vector<Step> steps;
};

void PrintTo(const Timed& c, std::ostream* os) {
  *os << c.what;
}

class KeysOverTime : public ::testing::TestWithParam<Timed> {};

TEST_P(KeysOverTime, ComeOutWhenTheirBytesAndTheTimeoutSayAndNotBefore) {
  KeyDecoder d;
  Keys out;
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    if (s.expire)
      d.expire(t0 + s.at, out);
    else
      d.feed(s.bytes, t0 + s.at, out);
    EXPECT_EQ(out, s.out);
    if (s.deadline)
      EXPECT_EQ(d.deadline(), std::optional(t0 + *s.deadline));
    else
      EXPECT_FALSE(d.deadline().has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    KeyDecoder, KeysOverTime,
    ::testing::Values(
        Timed{"AUtf8CharacterSplitAcrossReadsWaitsForItsRest",
              {feed_at("\xc3", 0ms, {}, 25ms),
               feed_at("\xa6", 1ms, {key(0x91)}, std::nullopt)}},
        Timed{"EscAloneArrivesAfterTheTimeoutAndNotBefore",
              {feed_at("\x1b", 0ms, {}, 25ms), expire_at(24ms, {}, 25ms),
               expire_at(25ms, {key(key::kEsc)}, std::nullopt)}},
        Timed{"AnArrowSplitAcrossReadsIsStillAnArrow",
              {feed_at("\x1b", 0ms, {}, 25ms), expire_at(10ms, {}, 25ms),
               feed_at("[", 10ms, {}, 35ms), expire_at(20ms, {}, 35ms),
               feed_at("A", 20ms, {ext(scan::kUp)}, std::nullopt)}},
        Timed{"EscThenKeysAfterTheTimeoutAreSeparateKeys",
              {feed_at("\x1b", 0ms, {}, 25ms),
               expire_at(30ms, {key(key::kEsc)}, std::nullopt),
               feed_at("[A", 40ms, {key(key::kEsc), key('['), key('A')}, std::nullopt)}},
        // No timeout needed: "b" starts no sequence.
        Timed{"EscFollowedAtOnceByALetterIsEscThenTheLetter",
              {feed_at("\x1b"
                       "b",
                       0ms, {key(key::kEsc), key('b')}, std::nullopt)}}),
    [](const auto& tc) { return std::string(tc.param.what); });

TEST(KeyDecoder, EscFollowedAtOnceByALetterIsEscThenTheLetter) {
  EXPECT_EQ(decode("\x1bOx"), (Keys{key(key::kEsc), key('O'), key('x')}));
  EXPECT_EQ(decode("\x1b\x1b"), (Keys{key(key::kEsc), key(key::kEsc)}));
  EXPECT_EQ(decode("\x1b\x1b[A"), (Keys{key(key::kEsc), ext(scan::kUp)}));
  EXPECT_EQ(decode("\x1b[\x01"), (Keys{key(key::kEsc), key('['), key(1)}));
}

TEST(KeyDecoder, KeysInOneReadComeOutInOrder) {
  EXPECT_EQ(decode("\x1b[Ax\x1bOP\r"),
            (Keys{ext(scan::kUp), key('x'), ext(scan::kF1), key(key::kEnter)}));
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  EXPECT_EQ(decode("\x1b[I\x1b[O"), Keys{});  // focus reports
  EXPECT_EQ(decode("\x1b[?1;2c"), Keys{});    // a device attribute reply
  // The markers around pasted text vanish, but the text between them is kept.
  EXPECT_EQ(decode("\x1b[200~x\x1b[201~"), Keys{key('x')});
  // After ESC [ [ exactly one more character belongs to the sequence: Z is swallowed and q is a
  // key again.
  EXPECT_EQ(decode("\x1b[[Zq"), Keys{key('q')});
}

// A sequence too long to be a key is ESC and then its bytes as typed, however the reads cut it
// (found by the key decoder's fuzz target: read at once, it was swallowed whole).
TEST(KeyDecoder, ASequenceTooLongIsTheSameKeysInOneReadOrMany) {
  for (const std::string& sequence :
       {"\x1b[1;" + std::string(40, '8') + "H", "\x1bO" + std::string(40, '5') + "P"}) {
    const Keys at_once = decode(sequence);
    KeyDecoder d;
    Keys in_pieces;
    // All bytes carry the same time, so only the size of the reads differs from the run above.
    for (const char c : sequence) d.feed(std::string(1, c), t0, in_pieces);
    d.expire(t0 + 30ms, in_pieces);
    EXPECT_EQ(at_once, in_pieces);
    // Stops here on an empty result, since front and back below need at least one key.
    ASSERT_FALSE(at_once.empty());
    EXPECT_EQ(at_once.front(), key(key::kEsc));
    EXPECT_EQ(at_once.back(), key(static_cast<std::uint8_t>(sequence.back())));
  }
}

}  // namespace
}  // namespace breko::terminal
