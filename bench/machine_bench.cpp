// The execution loop without any display: the ceiling that Run with the display is measured
// against.
#include <benchmark/benchmark.h>

#include "core/machine_core.h"

namespace breko {
namespace {

// A counting loop: A := A + 1 forever (ADD 100 / HOP 0), cell 100 holding 1.
void BM_ExecuteStepBare(benchmark::State& state) {
  MachineState m;
  m.cells[0] = instruction_word(opcode::kAdd, 100);
  m.cells[1] = instruction_word(opcode::kHop, 0);
  m.cells[100] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(execute_step(m));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecuteStepBare);

}  // namespace
}  // namespace breko
