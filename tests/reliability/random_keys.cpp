#include "reliability/random_keys.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace breko::testing {

namespace {

// Roughly one key in this many polls while the program polls (Run, fast assembly, printing).
constexpr std::uint32_t kPollsPerKey = 64;
constexpr std::size_t kRecentKeys = 40;

struct Weighted {
  int weight;
  ScriptKey key;
};

// The program's own keys. Menu letters come in both cases, as the main loop takes both. Yes
// is rarer than no, so that Afslut, which ESC in the main menu opens, ends few programs early.
constexpr std::array kKeys = {
    Weighted{8, Esc},       Weighted{10, Enter},    Weighted{8, Space},     Weighted{4, Tab},
    Weighted{3, F1},        Weighted{3, Up},        Weighted{3, Down},      Weighted{3, Left},
    Weighted{3, Right},     Weighted{1, Home},      Weighted{1, End},       Weighted{1, PgUp},
    Weighted{1, PgDn},      Weighted{1, CtrlPgUp},  Weighted{1, CtrlPgDn},  Weighted{1, Ins},
    Weighted{2, Del},       Weighted{3, Backspace}, Weighted{1, CtrlB},     Weighted{1, CtrlE},
    Weighted{1, CtrlK},     Weighted{1, CtrlN},     Weighted{2, CtrlY},     Weighted{1, CtrlBreak},
    Weighted{3, code('E')}, Weighted{3, code('B')}, Weighted{3, code('R')}, Weighted{3, code('S')},
    Weighted{3, code('N')}, Weighted{3, code('F')}, Weighted{2, code('P')}, Weighted{2, code('A')},
    Weighted{3, code('L')}, Weighted{2, code('D')}, Weighted{2, code('C')}, Weighted{3, code('H')},
    Weighted{1, code('e')}, Weighted{1, code('s')}, Weighted{1, code('f')}, Weighted{1, code('l')},
    Weighted{1, code('j')}, Weighted{4, code('n')}, Weighted{1, code('y')}, Weighted{1, code('J')},
    Weighted{1, code('G')}, Weighted{1, code('+')}, Weighted{1, code('-')},
};
constexpr int kDigitsWeight = 6;  // '0'..'9'
constexpr int kWordWeight = 5;    // one of kWords, typed whole
constexpr int kAnyCodeWeight = 2;
constexpr int kAnyExtendedWeight = 1;

// Statements and names, so that the text gets programs that assemble and run, and names that
// Save and Load can use; two small programs typed line by line, and a burst of Enter.
// clang-format off
constexpr std::array<std::string_view, 21> kWords = {
    "HENT X",   "GEM Y", "UD X",   "IND X",  "STOP",  "X = 5", "Y = -3",
    "L: ADD X", "HOP L", "HNUL L", "HNEG L", "DIV Z", "Z = 0", "MULT X",
    "SUB Y",    "PROG",  "*.BRK",  "KURSUS",
    "HENT X\rUD X\rSTOP\rX = 7\r",
    "IND X\rUD X\rSTOP\rX = 0\r",
    "\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r",
};
// clang-format on

constexpr int total_weight() {
  int total = kDigitsWeight + kWordWeight + kAnyCodeWeight + kAnyExtendedWeight;
  for (const Weighted& w : kKeys) total += w.weight;
  return total;
}

std::string describe(const ScriptKey& k) {
  if (k.is_break) return "Break";
  if (k.code == 0) return "Ext(" + std::to_string(k.scan) + ")";
  if (k.code >= 33 && k.code < 127) return std::string(1, static_cast<char>(k.code));
  return "#" + std::to_string(k.code);
}

}  // namespace

ScriptKey RandomKeys::draw() {
  if (!word_.empty()) {
    const ScriptKey k = word_.front();
    word_.pop_front();
    return k;
  }
  int r = static_cast<int>(below(total_weight()));
  for (const Weighted& w : kKeys) {
    if (r < w.weight) return w.key;
    r -= w.weight;
  }
  if (r < kDigitsWeight) return code(static_cast<std::uint8_t>('0' + below(10)));
  r -= kDigitsWeight;
  if (r < kWordWeight) {
    for (const char c : kWords[below(kWords.size())])
      word_.push_back(code(static_cast<std::uint8_t>(c)));
    return draw();
  }
  r -= kWordWeight;
  if (r < kAnyCodeWeight) return code(static_cast<std::uint8_t>(1 + below(255)));
  return extended(static_cast<std::uint8_t>(below(256)));
}

void RandomKeys::deliver(Console& console) {
  if (left_ <= 0) throw KeysExhausted("the random keys have run out");
  --left_;
  const ScriptKey k = draw();
  recent_.push_back(k);
  if (recent_.size() > kRecentKeys) recent_.pop_front();
  push_script_key(console, k);
}

void RandomKeys::poll(Console& console) {
  if (left_ <= 0) throw KeysExhausted("the random keys have run out");
  if (below(kPollsPerKey) == 0) deliver(console);
}

void RandomKeys::wait_until(Console& console, Clock::time_point until) {
  poll(console);
  if (!console.has_pending_input()) now_ = std::max(now_, until);
}

void RandomKeys::wait(Console& console) {
  if (on_wait) on_wait();
  deliver(console);
}

std::string RandomKeys::recent_keys() const {
  std::string s;
  for (const ScriptKey& k : recent_) s += describe(k) + " ";
  return s;
}

}  // namespace breko::testing
