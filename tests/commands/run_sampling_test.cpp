// The frames a full-speed Run presents catch the program at varying points. A frontend that
// presents like the real ones (its clock read every FramePacer::kPollsPerClockRead-th poll, a
// frame every FramePacer::kFrameInterval), on a fake clock that moves on with every poll, notes
// the P register's field at each frame for two seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/frame_pacer.h"
#include "app/main_loop.h"
#include "run_test_support.h"
#include "screen/layout.h"

namespace breko::testing {
namespace {

using namespace opcode;
using namespace std::chrono_literals;

class FramingFrontend : public MemoryFrontend {
 public:
  void poll(Console& console) override {
    MemoryFrontend::poll(console);
    if (++polls_ % FramePacer::kPollsPerClockRead != 0) return;
    clock_ += FramePacer::kPollsPerClockRead * kPerPoll;
    if (clock_ < next_frame_) return;
    next_frame_ = clock_ + FramePacer::kFrameInterval;
    const layout::RegisterField f = layout::kRegisterP;
    frames_p.insert(trimmed(row_text(console, f.row, f.column, f.column + f.width - 1)));
    if (clock_ >= 2s) console.push_key(key::kEsc);
  }
  static constexpr std::chrono::nanoseconds kPerPoll{1000};  // a few instructions' time
  std::set<std::string> frames_p;  // the values P showed

 private:
  long polls_ = 0;
  std::chrono::nanoseconds clock_{}, next_frame_{};
};

class RunSampling : public ::testing::Test {
 protected:
  void SetUp() override {
    frontend.script(Space);  // the title screen
    start_up(p);
    p.display.mode = DisplayMode::kDec;
  }
  // Runs at full speed until the frontend's two seconds are up.
  void run_two_seconds() {
    at_wait(frontend, Space);  // the end line's key
    p.StepMode = false;
    p.machine.P = 0;
    run_program(p);
  }
  FramingFrontend frontend;
  Console console{frontend};
  TestHost host{console};
  TestFileSystem files;
  PrinterDouble printer;
  Program p{console, host, files, printer};
};

TEST_F(RunSampling, AFourInstructionLoopShowsMostOfItsPlaces) {
  // L: HENT X / ADD EN / GEM X / HOP L
  for (const auto& [n, v] : {std::pair{0, instruction_word(kHent, 10)},
                             {1, instruction_word(kAdd, 11)}, {2, instruction_word(kGem, 10)},
                             {3, instruction_word(kHop, 0)}, {11, 1}})
    p.machine.cells[static_cast<std::size_t>(n)] = v;
  run_two_seconds();
  EXPECT_GE(frontend.frames_p.size(), 3u);
}

TEST_F(RunSampling, AnEmptyMemoryShowsManyPlaces) {
  run_two_seconds();
  EXPECT_GE(frontend.frames_p.size(), 10u);
}

}  // namespace
}  // namespace breko::testing
