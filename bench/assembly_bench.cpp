// Assembly of a full text of 201 lines: the translation core alone, and HurtigAssemblering with
// every written cell redrawn in the memory window and a key check after every line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/assembly_run.h"
#include "commands/assembly.h"
#include "app/main_loop.h"

namespace breko {
namespace {

// 10 comment lines, 150 instructions (every seventh with a label, jumps naming labels before
// and after their definition), STOP, 15 blank lines and 25 variables defined last, so every
// variable operand is back-patched and the variable area moves to the top of memory once.
SourceText full_text() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back("; maaling, linie " + std::to_string(i));
  static const char* const kOps[] = {"HENT", "ADD", "SUB", "GEM", "HNUL", "HOP"};
  for (int k = 0; k < 150; ++k) {
    std::string line = k % 7 == 0 && k / 7 < 20 ? "L" + std::to_string(k / 7) + ": " : "      ";
    const std::string op = kOps[k % 6];
    line += op + " ";
    line += op == "HNUL" || op == "HOP" ? "L" + std::to_string(k * 3 % 20)
                                        : "V" + std::to_string(k % 25);
    lines.push_back(line);
  }
  lines.push_back("      STOP");
  for (int i = 0; i < 15; ++i) lines.emplace_back();
  for (int i = 0; i < 25; ++i) lines.push_back("V" + std::to_string(i) + " = " + std::to_string(i));

  SourceText text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i);
    if (n > 0) text.insert_line(n);
    text.set_line_text(n, lines[i]);
  }
  return text;
}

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
    benchmark::DoNotOptimize(console.screen().version);
  }
  state.SetItemsProcessed(state.iterations() * kMaxLines);
}
BENCHMARK(BM_HurtigAssembleringOnTheMainScreen201)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace breko
