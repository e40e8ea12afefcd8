// Backspace in a Steprun wait and in a paused Run: the last instruction carried out taken back,
// with everything the screen shows of it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "commands/run_speed.h"
#include "run_test_support.h"

namespace breko::testing {
namespace {

using namespace opcode;
using namespace std::chrono_literals;

class StepBack : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    p.display.mode = DisplayMode::kDec;
    for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kWhole);
    draw_register_a(p);
    frontend.on_wait = [this](const Console& con) {
      waits.push_back(view());
      grids.push_back(con.screen().cells);
    };
  }
  std::vector<std::array<Cell, kColumns * kRows>> grids;  // the whole grid at each wait
};

TEST_F(StepBack, BackspaceTakesBackARegisterACellTheOutputScreenAndAnInd) {
  // IND 20, HENT 20, ADD 21, GEM 22, UD 22, STOP; 21 holds 5.
  load({{0, word(kInd, 20)}, {1, word(kHent, 20)}, {2, word(kAdd, 21)}, {3, word(kGem, 22)},
        {4, word(kUd, 22)}, {5, word(kStop, 0)}, {21, 5}});
  const MachineState start = p.machine;
  // Waits: 0 start, 1-2 IND's field, 3-7 after IND, HENT, ADD, GEM, UD; 8-12 after each
  // Backspace; 13 the Backspace with nothing left; 14-15 IND's field again, 16 after it.
  frontend.script(Space, "7", Enter, Space, Space, Space, Space, Backspace, Backspace,
                  Backspace, Backspace, Backspace, Backspace, Space, "9", Enter, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 17u);
  EXPECT_EQ(waits[7].machine.A, 12);
  EXPECT_EQ(waits[7].machine.cells[22], 12);
  // Each step back leaves the grid exactly as it was in the wait before that step.
  for (std::size_t back = 1; back <= 4; ++back) {
    SCOPED_TRACE(back);
    const std::size_t after = 7 + back, before = 7 - back;
    EXPECT_EQ(waits[after].machine, waits[before].machine);
    for (int i = 0; i < kColumns * kRows; ++i)
      if (grids[after][static_cast<std::size_t>(i)] != grids[before][static_cast<std::size_t>(i)])
        ADD_FAILURE() << "col " << i % kColumns + 1 << " row " << i / kColumns + 1 << ": "
                      << int(grids[after][static_cast<std::size_t>(i)].ch) << " was "
                      << int(grids[before][static_cast<std::size_t>(i)].ch);
  }
  // The IND taken back: its cell, P and the output screen as at the start.
  EXPECT_EQ(waits[12].machine, start);
  EXPECT_EQ(waits[12].markers, marked(0));
  EXPECT_EQ(waits[12].help.substr(31, 11), "BS: tilbage");
  EXPECT_EQ(p.display.output.next_line, 2) << "only the second IND's line is left";
  EXPECT_EQ(frontend.bells(), 1) << "nothing left to take back";
  EXPECT_EQ(waits[13].machine, start);
  // Stepped again, the IND asks again and takes the new number.
  EXPECT_EQ(waits[14].status, "Maskinkoden IND venter på tal (se skærm)");
  EXPECT_EQ(waits[16].machine.cells[20], 9);
  EXPECT_EQ(waits[16].machine.P, 1);
}

TEST_F(StepBack, TenThousandStepsBack) {
  load({{0, word(kAdd, 100)}, {1, word(kGem, 101)}, {2, word(kHop, 0)}, {100, 1}});
  const MachineState start = p.machine;
  constexpr int kSteps = 10'000;
  frontend.script(Space);
  for (int i = 0; i < kSteps; ++i) frontend.script(Space);
  // The first space starts Steprun and takes the first step: one more back than spaces.
  for (int i = 0; i <= kSteps; ++i) frontend.script(Backspace);
  frontend.script(Backspace, Esc);
  run(true);
  EXPECT_EQ(waits[kSteps].machine.A, (kSteps + 2) / 3);
  EXPECT_EQ(p.machine, start);
  EXPECT_EQ(frontend.bells(), 1);
}

TEST_F(StepBack, APausedRunStepsBackWhenItRanAtASetSpeed) {
  load({{0, word(kAdd, 100)}, {1, word(kHop, 0)}, {100, 1}});
  p.RunSpeed = 5;
  // At 0, 200 and 400 ms: ADD, HOP, ADD; space at 500 ms pauses.
  frontend.script(after_time(500ms), Space, Backspace, Backspace, Esc);
  run(false);
  // Waits: 0-2 after each instruction, 3 paused, 4-5 after each Backspace.
  ASSERT_EQ(waits.size(), 6u);
  EXPECT_EQ(waits[3].title, "RUN - PAUSE");
  EXPECT_EQ(waits[3].machine.A, 2);
  EXPECT_EQ(waits[3].help, resume_help("+/-: fart 5/s"));
  EXPECT_EQ(waits[4].machine.P, 0) << "the ADD at 400 ms taken back";
  EXPECT_EQ(waits[4].machine.A, 1);
  EXPECT_EQ(waits[4].markers, marked(0));
  EXPECT_EQ(waits[5].machine.P, 1) << "then the HOP";
  EXPECT_EQ(waits[5].markers, marked(1));
  EXPECT_EQ(waits[5].title, "RUN - PAUSE");
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(StepBack, AFullSpeedRunKeepsNothingToStepBackTo) {
  load({{0, word(kAdd, 100)}, {1, word(kHop, 0)}, {100, 1}});
  frontend.script(after_polls(10), Space, Backspace, Esc);
  run(false);
  EXPECT_EQ(frontend.bells(), 1);
  EXPECT_EQ(waits[1].machine, waits[0].machine);
}

}  // namespace
}  // namespace breko::testing
