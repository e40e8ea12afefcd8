// breko test over a class of 30 pupils' files with 5 cases each, the command as a teacher runs
// it (batch_main on files in a directory): once on a mixed class, once on a class whose every
// program never stops, so that every case runs to the limit of 1000000 steps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_input.h"
#include "platform/file_system.h"
#include "support/temp_directory.h"

namespace breko {
namespace {

constexpr int kFiles = 30;
constexpr int kCases = 5;

// Five cases of the class folder's exercise, the average of two numbers, at the default limit.
constexpr std::string_view kCasesFile =
    "4 6 => 5\n-3 7 => 2\n10 10 => 10\n0 1 => 0\n100 -100 => 0\n";

// A class of kFiles files copied in turn from the given pupils of tests/batch/class.
struct Class {
  explicit Class(const std::vector<std::string>& pupils) {
    const std::filesystem::path from = std::filesystem::path(BREKO_SOURCE_DIR) / "tests/batch/class";
    dir.put("CASES.TST", kCasesFile);
    args = {"test", "CASES.TST"};
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "P" + std::to_string(i) + ".BRK";
      std::filesystem::copy_file(from / pupils[static_cast<std::size_t>(i) % pupils.size()],
                                 dir.path() / name);
      args.push_back(name);
    }
  }
  testing::TempDirectory dir;
  std::vector<std::string> args;
};

void run_class(benchmark::State& state, const std::vector<std::string>& pupils) {
  Class c(pupils);
  HostFileSystem files(c.dir.path());
  int status = 0;
  for (auto _ : state) {
    TextSource in{""};
    std::ostringstream out, err;
    status = batch_main(c.args, in, out, err, files);
    benchmark::DoNotOptimize(out.str().data());
  }
  if (status != batch_status::kCaseFailed && status != batch_status::kStopped)
    state.SkipWithError("breko test did not run the class");
  state.counters["cases"] =
      benchmark::Counter(kFiles * kCases, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TestMixedClass(benchmark::State& state) {
  run_class(state,
            {"RIGTIG.BRK", "FORKERT.BRK", "ENDELOES.BRK", "FEJL.BRK", "DIVNUL.BRK", "MERE.BRK"});
}
BENCHMARK(BM_TestMixedClass)->Unit(benchmark::kMillisecond);

// 150 cases of 1000000 steps each.
void BM_TestClassThatNeverStops(benchmark::State& state) {
  run_class(state, {"ENDELOES.BRK"});
  state.counters["steps"] =
      benchmark::Counter(1e6 * kFiles * kCases, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TestClassThatNeverStops)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace breko
