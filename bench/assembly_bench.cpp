// Assembly of a full text of 201 lines: the translation core alone, and HurtigAssemblering with
// every written cell redrawn in the memory window and a key check after every line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/assembly_run.h"
#include "commands/assembly.h"
#include "app/main_loop.h"
#include "bench_programs.h"

namespace breko {
namespace {

using bench::full_text;

void BM_AssembleText201(benchmark::State& state) {
  const SourceText text = full_text();
  MachineState m;
  if (text.last_line() != kLastLineIndex || assemble_text(text, m).AssemblyStatus != kAssemblyOk)
    state.SkipWithError("the benchmark text must fill 201 lines and assemble");
  for (auto _ : state) {
    benchmark::DoNotOptimize(assemble_text(text, m));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMaxLines);
}
BENCHMARK(BM_AssembleText201)->Unit(benchmark::kMicrosecond);

// No keys ever arrive, and nothing is presented.
class SilentFrontend final : public Frontend {
 public:
  void poll(Console&) override {}
  void wait(Console& console) override { console.push_key(' '); }
  void bell() override {}
};

void BM_HurtigAssembleringOnTheMainScreen201(benchmark::State& state) {
  SilentFrontend frontend;
  Console console(frontend);
  ConsoleHost host(console, 2);
  HostFileSystem files;
  NoPrinter printer;
  Program p(console, host, files, printer);
  start_up(p);
  p.text = full_text();
  p.StepMode = false;
  assemble(p);
  if (p.assembly.AssemblyStatus != 0) state.SkipWithError("the benchmark text must assemble");
  for (auto _ : state) {
    assemble(p);
    auto version = console.screen().version;  // non-const: see startup_bench.cpp
    benchmark::DoNotOptimize(version);
  }
  state.SetItemsProcessed(state.iterations() * kMaxLines);
}
BENCHMARK(BM_HurtigAssembleringOnTheMainScreen201)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace breko
