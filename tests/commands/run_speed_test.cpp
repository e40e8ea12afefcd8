// Run at a set speed, by the in-memory console's fake clock: the pacing, the keys "+" and "-"
// while running and while paused, and the keys that must react at once however slow it goes.
#include "commands/run_speed.h"

#include <gtest/gtest.h>

#include <chrono>

#include "run_test_support.h"

namespace breko::testing {
namespace {

using namespace opcode;
using namespace std::chrono_literals;
using Clock = Frontend::Clock;

TEST(RunSpeeds, PlusAndMinusStepThroughTheSpeedsAndStopAtTheEnds) {
  const int slower_from_full[] = {1000, 100, 50, 20, 10, 5, 2, 1, 1};
  int speed = kFullSpeed;
  for (const int expected : slower_from_full) EXPECT_EQ(speed = next_run_speed(speed, false), expected);
  const int faster_from_one[] = {2, 5, 10, 20, 50, 100, 1000, kFullSpeed, kFullSpeed};
  for (const int expected : faster_from_one) EXPECT_EQ(speed = next_run_speed(speed, true), expected);
  EXPECT_EQ(run_speed_text(kFullSpeed), "+/-: fuld fart");
  EXPECT_EQ(run_speed_text(5), "+/-: fart 5/s");
  EXPECT_EQ(run_speed_text(1000), "+/-: fart 1000/s");
}

// A program that counts in A, one ADD per instruction, for as long as the test lets it.
class RunSpeed : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    p.display.mode = DisplayMode::kDec;
    for (int n = 0; n < 100; ++n) load({{n, word(kAdd, 200)}});
    load({{100, word(kHop, 0)}, {200, 1}});
    draw_register_a(p);
    frontend.on_wait = [this](const Console&) {
      waits.push_back(view());
      times.push_back(frontend.now() - Clock::time_point{});
      a_panel.push_back(trimmed(row_text(console, 7, 29, 40)));
    };
  }

  std::vector<Clock::duration> times;  // of each wait, on the fake clock from 0
  std::vector<std::string> a_panel;    // what register A's panel showed at each wait
};

TEST_F(RunSpeed, AtFivePerSecondEachInstructionIsShownBeforeTheNext) {
  p.RunSpeed = 5;
  frontend.script(after_time(1000ms), Esc, Space);  // Space ends the "Tryk på en tast" wait
  run(false);
  EXPECT_EQ(p.machine.A, 5) << "five instructions in one second";
  ASSERT_EQ(waits.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(times[i], i * 200ms);
    EXPECT_EQ(a_panel[i], std::to_string(i + 1)) << "what the instruction did is on the screen";
    EXPECT_EQ(waits[i].markers, marked(static_cast<int>(i) + 1)) << "beside the next one";
    EXPECT_EQ(waits[i].help, run_help("MELLEMRUM: pause", "+/-: fart 5/s"));
  }
  EXPECT_EQ(waits[5].row3, "Maskinkodeprogram afbrudt - Tryk på en tast");
  EXPECT_EQ(times[5], 1000ms);
}

TEST_F(RunSpeed, PlusAndMinusChangeTheSpeedRunningAndPausedAndItIsKept) {
  p.RunSpeed = 5;
  // 0, 200, 400 ms at 5/s; "+" at 500 ms makes it 10/s: 500, 600, 700 ms; space at 800 ms,
  // when the next is due, comes first and pauses. Paused, "-" twice gives 2/s; after space,
  // 1200 and 1700 ms, and ESC comes at 1800 ms.
  frontend.script(after_time(500ms), "+", after_time(300ms), Space, "-", "-", Space,
                  after_time(1000ms), Esc, Space);
  run(false);
  EXPECT_EQ(p.machine.A, 8);
  EXPECT_EQ(p.RunSpeed, 2);
  ASSERT_GE(waits.size(), 7u);
  EXPECT_EQ(waits[3].help, run_help("MELLEMRUM: pause", "+/-: fart 10/s")) << "after the +";
  const auto paused = std::find_if(waits.begin(), waits.end(),
                                   [](const WaitView& w) { return w.title == "RUN - PAUSE"; });
  ASSERT_NE(paused, waits.end());
  EXPECT_EQ(paused->help, resume_help("+/-: fart 10/s"));
  EXPECT_EQ((paused + 2)->help, resume_help("+/-: fart 2/s"));
  EXPECT_EQ(paused->machine.A, 6);
  EXPECT_EQ(frontend.bells(), 0);

  // The next Run goes at the speed the last one ended with.
  waits.clear();
  p.machine.A = 0;
  frontend.script(after_time(1000ms), Esc, Space);
  run(false);
  EXPECT_EQ(p.machine.A, 2);
  EXPECT_EQ(waits.front().help, run_help("MELLEMRUM: pause", "+/-: fart 2/s"));
}

TEST_F(RunSpeed, AtOnePerSecondTabAndEscReactAtOnce) {
  p.RunSpeed = 1;
  frontend.script(after_time(300ms), Tab, after_time(300ms), Esc, Space);
  run(false);
  EXPECT_EQ(p.machine.A, 1) << "ESC stops before the next instruction";
  EXPECT_EQ(p.display.mode, DisplayMode::kBin) << "TAB switched dec to bin";
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(times[1], 300ms) << "after TAB the wait goes on to the next instruction's time";
  EXPECT_EQ(times[2], 600ms) << "the end message comes as ESC is pressed";
  EXPECT_EQ(waits[2].row3, "Maskinkodeprogram afbrudt - Tryk på en tast");
}

TEST_F(RunSpeed, SpaceAtOnePerSecondPausesAtOnce) {
  p.RunSpeed = 1;
  frontend.script(after_time(100ms), Space, after_time(5000ms), Space, after_time(500ms), Esc,
                  Space);
  run(false);
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[1].title, "RUN - PAUSE");
  EXPECT_EQ(times[1], 100ms);
  EXPECT_EQ(waits[1].machine.A, 1);
  EXPECT_EQ(p.machine.A, 2) << "after the pause the next instruction is due at once";
}

TEST_F(RunSpeed, PlusAtFullSpeedAndMinusAtOnePerSecondBeep) {
  frontend.script(after_polls(10), "+", after_polls(10), Esc, Space);
  run(false);
  EXPECT_EQ(p.RunSpeed, kFullSpeed);
  EXPECT_EQ(frontend.bells(), 1);

  p.RunSpeed = 1;
  frontend.reset_bells();
  frontend.script("-", Esc, Space);
  run(false);
  EXPECT_EQ(p.RunSpeed, 1);
  EXPECT_EQ(frontend.bells(), 1);
}

TEST_F(RunSpeed, MinusAtFullSpeedSlowsTheRunningProgramDown) {
  std::int32_t full_speed_a = -1;  // A at the key test that gets the first "-"
  frontend.on_poll = [&](const Console&) { full_speed_a = p.machine.A; };
  frontend.script(after_polls(50), "-", "-", "-", "-", "-", "-", "-", "-", after_time(3000ms), Esc,
                  Space);
  run(false);
  EXPECT_EQ(p.RunSpeed, 1);
  // Full speed until the keys; then one a second, at 1 s and 2 s, and ESC at 3 s comes while
  // the third waits.
  EXPECT_GT(full_speed_a, 50 * 8);
  EXPECT_EQ(p.machine.A, full_speed_a + 2);
}

}  // namespace
}  // namespace breko::testing
