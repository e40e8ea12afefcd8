// The in-memory frontend for tests and benchmarks: presents nothing, counts bells, and feeds a
// script of keys that reads like the keyboard:
//   frontend.script("E", F1, Down, Enter, Esc, after_polls(500), Esc);
// A key marked with after_polls(n) arrives only after n more console_key_pressed polls (a
// blocking read still gets it at once). Time is fake: it stands still but for the waits with a
// time limit, which move it on to their limit unless a key comes first, and a key marked with
// after_time(d) comes d after the key before it (a blocking read gets it at once, the time then
// moving on to it). When the script runs out while the program waits, or while it polls or
// waits with a limit for longer than kPollLimit times, the frontend throws KeysExhausted: a
// test fails, it never hangs.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_codes.h"

namespace breko {

struct ScriptKey {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;  // the second code of an extended key (code 0)
  bool is_break = false;
};

inline constexpr ScriptKey Enter{key::kEnter};
inline constexpr ScriptKey Esc{key::kEsc};
inline constexpr ScriptKey Tab{key::kTab};
inline constexpr ScriptKey Space{key::kSpace};
inline constexpr ScriptKey Backspace{key::kBackspace};
inline constexpr ScriptKey CtrlB{key::kCtrlB};
inline constexpr ScriptKey CtrlE{key::kCtrlE};
inline constexpr ScriptKey CtrlK{key::kCtrlK};
inline constexpr ScriptKey CtrlN{key::kCtrlN};
inline constexpr ScriptKey CtrlP{key::kCtrlP};
inline constexpr ScriptKey CtrlY{key::kCtrlY};
inline constexpr ScriptKey F1{0, scan::kF1};
inline constexpr ScriptKey F9{0, scan::kF9};
inline constexpr ScriptKey Up{0, scan::kUp};
inline constexpr ScriptKey Down{0, scan::kDown};
inline constexpr ScriptKey Left{0, scan::kLeft};
inline constexpr ScriptKey Right{0, scan::kRight};
inline constexpr ScriptKey Home{0, scan::kHome};
inline constexpr ScriptKey End{0, scan::kEnd};
inline constexpr ScriptKey PgUp{0, scan::kPgUp};
inline constexpr ScriptKey PgDn{0, scan::kPgDn};
inline constexpr ScriptKey CtrlPgUp{0, scan::kCtrlPgUp};
inline constexpr ScriptKey CtrlPgDn{0, scan::kCtrlPgDn};
inline constexpr ScriptKey Ins{0, scan::kIns};
inline constexpr ScriptKey Del{0, scan::kDel};
inline constexpr ScriptKey CtrlBreak{0, 0, true};
constexpr ScriptKey extended(std::uint8_t scan_code) { return {0, scan_code}; }
constexpr ScriptKey code(std::uint8_t c) { return {c}; }

// Hands one key to the console as the keyboard would: a break, an extended key, or a code.
void push_script_key(Console& console, const ScriptKey& k);

struct AfterPolls {
  long polls;
};
constexpr AfterPolls after_polls(long n) { return {n}; }

struct AfterTime {
  std::chrono::milliseconds time;
};
constexpr AfterTime after_time(std::chrono::milliseconds t) { return {t}; }

class KeysExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MemoryFrontend : public Frontend {
 public:
  static constexpr long kPollLimit = 50'000'000;

  void poll(Console& console) override;
  void wait(Console& console) override;
  Clock::time_point now() const override { return now_; }
  void wait_until(Console& console, Clock::time_point until) override;
  void bell() override { ++bells_; }

  // Appends keys: UTF-8 text (each character one key, as its CP865 code), ScriptKey, AfterPolls.
  template <typename... Items>
  void script(const Items&... items) {
    (add(items), ...);
  }
  void add(std::string_view utf8_text);
  void add(const char* utf8_text) { add(std::string_view(utf8_text)); }
  void add(const ScriptKey& k);
  void add(AfterPolls a) { pending_delay_ = a.polls; }
  void add(AfterTime a) { pending_time_ = a.time; }

  // Called with the screen as it stands each time the program waits for a key, with a time
  // limit or without, and at each poll (during Run: after each instruction).
  std::function<void(const Console&)> on_wait;
  std::function<void(const Console&)> on_poll;

  int bells() const { return bells_; }
  void reset_bells() { bells_ = 0; }
  long polls() const { return total_polls_; }
  std::size_t keys_left() const { return script_.size(); }

 private:
  struct Entry {
    ScriptKey key;
    long after_polls;
    Clock::duration after_time;
  };
  Clock::time_point due(const Entry& e) const { return delivered_at_ + e.after_time; }
  void deliver(Console& console);

  std::deque<Entry> script_;
  long pending_delay_ = 0;
  Clock::duration pending_time_{};
  Clock::time_point now_{};
  Clock::time_point delivered_at_{};  // when the key before came
  long polls_since_delivery_ = 0;
  long idle_polls_ = 0;
  long total_polls_ = 0;
  int bells_ = 0;
};

}  // namespace breko
