// Start-up from the title key to a drawn main screen, on the in-memory console: the program's
// own share of the time a pupil waits after the title screen.
#include <benchmark/benchmark.h>

#include "support/memory_program.h"
#include "screen/screen.h"

namespace breko {
namespace {

void BM_StartUpToMainScreen(benchmark::State& state) {
  for (auto _ : state) {
    MemoryProgram b;
    b.start();
    draw_menu(b.p);
    // A non-const copy: the const-reference form is deprecated in newer Google Benchmark.
    auto version = b.console.screen().version;
    benchmark::DoNotOptimize(version);
  }
}
BENCHMARK(BM_StartUpToMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace breko
