// When a running program's frontend looks at its input and presents a frame, on a clock the
// test moves by hand.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace breko::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct HandClock {
  Clock::time_point* time;
  int* reads;
  Clock::time_point operator()() const {
    ++*reads;
    return *time;
  }
};

class Pacing : public ::testing::Test {
 protected:
  // The pacer polled once per instruction for `instructions` instructions at the clock's
  // present time: how many of those polls said to look, and to present.
  struct Seen {
    int looks = 0;
    int frames = 0;
  };
  Seen run(int instructions) {
    Seen seen;
    for (int i = 0; i < instructions; ++i) {
      const auto due = pacer.poll();
      if (!due.look) continue;
      ++seen.looks;
      EXPECT_EQ(due.now, now);
      if (due.present) {
        ++seen.frames;
        pacer.presented(due.now);
      }
    }
    return seen;
  }

  Clock::time_point now = Clock::time_point{} + 1h;
  int reads = 0;
  BasicFramePacer<HandClock> pacer{HandClock{&now, &reads}};
};

// A poll per instruction costs next to nothing: the clock is read once in 256 polls.
TEST_F(Pacing, TheClockIsReadOnceInEvery256Polls) {
  EXPECT_EQ(run(255).looks, 0);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(run(1).looks, 1) << "the first look is due at once";
  EXPECT_EQ(run(256 * 10).looks, 0) << "the clock stood still";
  EXPECT_EQ(reads, 11);
}

// The input is looked at no more than once a millisecond, and a frame goes out at the first
// look 16.667 ms or more after the last one (60 a second at most), however fast the
// instructions come.
TEST_F(Pacing, LooksEveryMillisecondAndPresentsSixtyFramesASecond) {
  const Seen first = run(256);
  EXPECT_EQ(first.looks, 1);
  EXPECT_EQ(first.frames, 1) << "the first look presents";
  Seen second;
  for (int ms = 1; ms <= 1000; ++ms) {
    now += 1ms;
    const Seen seen = run(256 * 4);
    second.looks += seen.looks;
    second.frames += seen.frames;
  }
  EXPECT_EQ(second.looks, 1000);
  EXPECT_EQ(second.frames, 58) << "looks on the whole millisecond: a frame every 17 ms";
  now += 500us;
  EXPECT_EQ(run(256).looks, 0) << "half a millisecond after the last look";
}

// A frame that was due and not presented stays due at every look until it is.
TEST_F(Pacing, AFrameNotPresentedStaysDue) {
  for (int look = 0; look < 3; ++look) {
    now += 2ms;
    auto due = pacer.poll();
    for (int i = 1; i < 256; ++i) due = pacer.poll();
    EXPECT_TRUE(due.look);
    EXPECT_TRUE(due.present) << "look " << look;
  }
  pacer.presented(now);
  now += 16ms;
  EXPECT_EQ(run(256).frames, 0);
  now += 1ms;
  EXPECT_EQ(run(256).frames, 1);
}

}  // namespace
}  // namespace breko::testing
