// A frontend that types at random: a seeded stream of a set number of keys, weighted towards
// the keys the program reads (menu letters, ESC, Enter, blank, arrows, F1, TAB, digits, the
// editor's Ctrl codes, yes and no) with now and then a whole word of the source language, any
// byte or any extended key. While the program runs or prints, a key arrives on some polls and
// not on others, so machine programs get to run between keys. When the stream ends the next
// wait or poll throws KeysExhausted: every loop of the program ends there, Run and the
// assembly's key checks included.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/memory/memory_frontend.h"

namespace breko::testing {

class RandomKeys : public Frontend {
 public:
  RandomKeys(std::uint32_t seed, long count) : rng_(seed), left_(count) {}

  void poll(Console& console) override;
  void wait(Console& console) override;
  // Time is fake, as on the memory frontend: a wait with a limit looks as a poll does and, when
  // no key came, moves the time on to its limit.
  Clock::time_point now() const override { return now_; }
  void wait_until(Console& console, Clock::time_point until) override;
  void bell() override { ++bells_; }

  // Called with the screen as it stands each time the program waits for a key.
  std::function<void()> on_wait;

  long keys_left() const { return left_; }
  int bells() const { return bells_; }
  // The last keys delivered, oldest first, readably: to tell what led to a failure.
  std::string recent_keys() const;

 private:
  void deliver(Console& console);
  ScriptKey draw();
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

  std::mt19937 rng_;
  long left_;
  std::deque<ScriptKey> word_;  // the rest of a word being typed
  std::deque<ScriptKey> recent_;
  Clock::time_point now_{};
  int bells_ = 0;
};

}  // namespace breko::testing
