// The machine without a screen: a bare interpreter loop (a plain switch over the cells, A and
// P in locals) as the ceiling, the execution step the screen's engine calls, and the loop of
// "breko run", on the same programs. Each iteration carries out kChunk instructions, so the
// items per second are machine instructions per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>

#include "batch/batch_run.h"  // breko run's StreamIo
#include "bench_programs.h"
#include "core/machine_core.h"
#include "core/machine_run.h"

namespace breko {
namespace {

using bench::LoopProgram;

constexpr std::uint64_t kChunk = 1 << 16;

// The same machine as execute_step, written as one loop over locals. UD adds the value to
// `sink`; IND stores 0. Returns at STOP or after `steps` instructions.
void bare_interpreter(MachineState& m, std::uint64_t steps, std::int64_t& sink) {
  std::int32_t A = m.A;
  int P = m.P;
  auto& cells = m.cells;
  for (std::uint64_t i = 0; i < steps; ++i) {
    const std::int32_t word = cells[static_cast<std::size_t>(P)];
    const int code = word / 256;
    const int x = (word < 0 ? -word : word) % 256;
    P = P >= 255 ? 0 : P + 1;
    std::int32_t& cell = cells[static_cast<std::size_t>(x)];
    switch (code) {
      case opcode::kStop:
        m.A = A;
        m.P = static_cast<std::int16_t>(P);
        return;
      case opcode::kHent: A = cell; break;
      case opcode::kGem: cell = A; break;
      case opcode::kAdd: A = wrap16(A + cell); break;
      case opcode::kSub: A = wrap16(A - cell); break;
      case opcode::kMult: A = wrap16(A * cell); break;
      case opcode::kDiv:
        if (cell == 0) {
          m.A = A;
          m.P = static_cast<std::int16_t>(P);
          return;
        }
        A = wrap16(A / cell);
        break;
      case opcode::kInd: cell = 0; break;
      case opcode::kUd: sink += cell; break;
      case opcode::kHop: P = x; break;
      case opcode::kHnul: if (A == 0) P = x; break;
      case opcode::kHneg: if (A < 0) P = x; break;
      default: break;
    }
  }
  m.A = A;
  m.P = static_cast<std::int16_t>(P);
}

void BM_BareInterpreterLoop(benchmark::State& state, const LoopProgram* program) {
  MachineState m;
  bench::load(m, *program);
  std::int64_t sink = 0;
  for (auto _ : state) {
    bare_interpreter(m, kChunk, sink);
    benchmark::DoNotOptimize(sink);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kChunk));
}

void BM_BareStep(benchmark::State& state, const LoopProgram* program) {
  MachineState m;
  bench::load(m, *program);
  for (auto _ : state) {
    for (std::uint64_t i = 0; i < kChunk; ++i) benchmark::DoNotOptimize(execute_step(m));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kChunk));
}

// "breko run": IND reads from a stream (none is needed here), UD writes lines to one.
void BM_BatchRunLoop(benchmark::State& state, const LoopProgram* program) {
  MachineState m;
  bench::load(m, *program);
  TextSource source{""};
  SharedInput in(source, false);
  std::ostringstream out;
  StreamIo io(in, out);
  for (auto _ : state) {
    out.str({});
    benchmark::DoNotOptimize(run_machine(m, io, kChunk));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kChunk));
}

#define BREKO_MACHINE_BENCH(program)                                   \
  BENCHMARK_CAPTURE(BM_BareInterpreterLoop, program, &bench::k##program); \
  BENCHMARK_CAPTURE(BM_BareStep, program, &bench::k##program);            \
  BENCHMARK_CAPTURE(BM_BatchRunLoop, program, &bench::k##program)

BREKO_MACHINE_BENCH(CountingLoop);
BREKO_MACHINE_BENCH(ArithmeticLoop);
BREKO_MACHINE_BENCH(CountingLoopWithOutput);

}  // namespace
}  // namespace breko
