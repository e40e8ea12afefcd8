// When a real frontend looks at its input and presents a frame while the program runs without
// waiting. Run polls once per machine instruction, so a poll must cost next to nothing: the
// clock is read every kPollsPerClockRead-th poll (a clock read costs as much as dozens of
// instructions of a run, and a few hundred instructions take well under a millisecond), the
// input is looked at most every kLookInterval, and a frame is due every kFrameInterval (about
// 60 a second).
#pragma once

#include <chrono>

namespace breko {

// The time a pacer reads: the steady clock, or a test's own.
struct SteadyNow {
  std::chrono::steady_clock::time_point operator()() const {
    return std::chrono::steady_clock::now();
  }
};

template <typename Now = SteadyNow>
class BasicFramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kLookInterval{1000};
  static constexpr std::chrono::microseconds kFrameInterval{16667};
  static constexpr unsigned kPollsPerClockRead = 256;

  struct Due {
    bool look = false;     // look at the input now
    bool present = false;  // and present a frame
    Clock::time_point now{};
  };

  BasicFramePacer() = default;
  explicit BasicFramePacer(Now now) : now_(now) {}

  Due poll() {
    if (++polls_since_clock_ < kPollsPerClockRead) return {};
    polls_since_clock_ = 0;
    const Clock::time_point now = now_();
    if (now < next_look_) return {};
    next_look_ = now + kLookInterval;
    return {true, now >= next_frame_, now};
  }

  // A frame went out at `now`: the next one is due an interval later.
  void presented(Clock::time_point now) { next_frame_ = now + kFrameInterval; }

 private:
  [[no_unique_address]] Now now_{};
  unsigned polls_since_clock_ = 0;
  Clock::time_point next_look_{};
  Clock::time_point next_frame_{};
};

using FramePacer = BasicFramePacer<>;

}  // namespace breko
