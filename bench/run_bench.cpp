// Run with the full display on the in-memory console against the bare execution step, on the
// same machine programs: how much the display costs per instruction.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

#include "commands/commands.h"
#include "app/main_loop.h"
#include "screen/display.h"
#include "core/machine_core.h"
#include "platform/host.h"
#include "platform/memory/memory_frontend.h"
#include "support/memory_program.h"

namespace breko {
namespace {

using namespace opcode;

// Programs that loop for ever, so that only ESC ends a Run.
struct LoopProgram {
  std::initializer_list<std::pair<int, std::int32_t>> words;
};

// A counter in cell 100 counted up by the value in cell 101: every instruction but the jump
// redraws something (A, a cell).
const LoopProgram kCountingLoop{{{0, instruction_word(kHent, 100)},
                                 {1, instruction_word(kAdd, 101)},
                                 {2, instruction_word(kGem, 100)},
                                 {3, instruction_word(kHop, 0)},
                                 {101, 1}}};
// The same with UD of the counter: every loop adds an output line, so the output screen
// scrolls all the time.
const LoopProgram kCountingLoopWithOutput{{{0, instruction_word(kHent, 100)},
                                           {1, instruction_word(kAdd, 101)},
                                           {2, instruction_word(kGem, 100)},
                                           {3, instruction_word(kUd, 100)},
                                           {4, instruction_word(kHop, 0)},
                                           {101, 1}}};

void load(MachineState& m, const LoopProgram& program) {
  m = MachineState{};
  for (const auto& [n, v] : program.words) m.cells[static_cast<std::size_t>(n)] = v;
}

// The program started up to its main screen on the in-memory console.
struct StartedProgram : MemoryProgram {
  StartedProgram() { start(); }
};

// Instructions of one Run: ESC arrives after this many key tests, one per instruction.
constexpr long kRunLength = 1 << 16;

void BM_RunFullDisplay(benchmark::State& state, const LoopProgram* program) {
  StartedProgram s;
  load(s.p.machine, *program);
  s.p.StepMode = false;
  long instructions = 0;
  for (auto _ : state) {
    const long polls_before = s.frontend.polls();
    // ESC breaks the run off; any key then ends the "Tryk på en tast" wait.
    s.frontend.script(after_polls(kRunLength), Esc, Space);
    s.p.machine.P = 0;
    draw_register_p(s.p);
    run_program(s.p);
    instructions += s.frontend.polls() - polls_before;
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK_CAPTURE(BM_RunFullDisplay, counting_loop, &kCountingLoop);
BENCHMARK_CAPTURE(BM_RunFullDisplay, counting_loop_with_output, &kCountingLoopWithOutput);

void BM_ExecuteStepBareSameProgram(benchmark::State& state, const LoopProgram* program) {
  MachineState m;
  load(m, *program);
  for (auto _ : state) benchmark::DoNotOptimize(execute_step(m));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ExecuteStepBareSameProgram, counting_loop, &kCountingLoop);
BENCHMARK_CAPTURE(BM_ExecuteStepBareSameProgram, counting_loop_with_output,
                  &kCountingLoopWithOutput);

}  // namespace
}  // namespace breko
