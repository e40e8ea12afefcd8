// Run with the full display on the in-memory console, in each display mode, on the programs of
// machine_bench.cpp: how much the display costs per machine instruction. The "presented"
// variant polls and reads the grid as a real frontend does (a frame pacer, a frame about 60
// times a second), so that whatever drawing is left for a frame is paid too.
#include <benchmark/benchmark.h>

#include "bench_programs.h"
#include "commands/commands.h"
#include "core/machine_core.h"
#include "platform/paced_frontend.h"
#include "platform/memory/memory_frontend.h"
#include "screen/display.h"
#include "screen/screen.h"
#include "support/memory_program.h"

namespace breko {
namespace {

using bench::LoopProgram;

// A frontend as the terminal, the window and the web page are while Run runs: their own pacing
// on every poll, the grid read whenever a frame is due (about 60 a second). ESC arrives after a
// set number of polls; every wait gets a space.
class PresentingFrontend final : public PacedFrontend {
 public:
  void poll(Console& console) override {
    if (++polls_ == esc_at_) console.push_key(key::kEsc);
    PacedFrontend::poll(console);
  }
  std::uint8_t display_kind() const override { return 2; }
  void close() override {}
  void bell() override {}

  // As MemoryFrontend::script for what the benchmark scripts: the title screen's key (every
  // wait gets a space anyway), and ESC after a number of polls.
  void script(ScriptKey) {}
  void script(AfterPolls a, ScriptKey, ScriptKey) { esc_at_ = polls_ + a.polls; }
  long polls() const { return polls_; }

 protected:
  void look(Console& console, const FramePacer::Due& due) override {
    if (!due.present) return;
    auto first_cell = console.screen().cells[0];  // non-const: see startup_bench.cpp
    benchmark::DoNotOptimize(first_cell);
    presented(due.now);
  }
  void present_now(Console&) override {}
  void await_input(Console& console, Clock::time_point, std::optional<Clock::time_point>) override {
    console.push_key(key::kSpace);
  }

 private:
  long polls_ = 0;
  long esc_at_ = -1;
};

// Instructions of one Run: ESC arrives after this many key tests, one per instruction.
constexpr long kRunLength = 1 << 16;

void show_mode(Program& p, DisplayMode mode) {
  p.display.mode = mode;
  draw_register_a(p);
  draw_register_p(p);
  for (int n = p.display.MemoryTop; n <= p.display.MemoryTop + 31; ++n) refresh_cell(p, n);
  draw_mode_indicator(p);
}

template <typename F>
void run_full_display(benchmark::State& state, const LoopProgram* program, DisplayMode mode) {
  BasicMemoryProgram<F> s;
  s.start();
  bench::load(s.p.machine, *program);
  show_mode(s.p, mode);
  s.p.StepMode = false;
  long instructions = 0;
  for (auto _ : state) {
    // ESC breaks the run off; any key then ends the "Tryk på en tast" wait.
    s.frontend.script(after_polls(kRunLength), Esc, Space);
    s.p.machine.P = 0;
    draw_register_p(s.p);
    run_program(s.p);
    instructions += static_cast<long>(s.p.RunSteps);
  }
  state.SetItemsProcessed(instructions);
}

void BM_RunFullDisplay(benchmark::State& state, const LoopProgram* program, DisplayMode mode) {
  run_full_display<MemoryFrontend>(state, program, mode);
}
void BM_RunFullDisplayPresented(benchmark::State& state, const LoopProgram* program,
                                DisplayMode mode) {
  run_full_display<PresentingFrontend>(state, program, mode);
}

#define BREKO_RUN_BENCH(bm, program)                                                       \
  BENCHMARK_CAPTURE(bm, program##_bin, &bench::k##program, DisplayMode::kBin);             \
  BENCHMARK_CAPTURE(bm, program##_symb, &bench::k##program, DisplayMode::kSymb);           \
  BENCHMARK_CAPTURE(bm, program##_dec, &bench::k##program, DisplayMode::kDec)

BREKO_RUN_BENCH(BM_RunFullDisplay, CountingLoop);
BREKO_RUN_BENCH(BM_RunFullDisplay, ArithmeticLoop);
BREKO_RUN_BENCH(BM_RunFullDisplay, CountingLoopWithOutput);
BREKO_RUN_BENCH(BM_RunFullDisplayPresented, CountingLoop);

}  // namespace
}  // namespace breko
