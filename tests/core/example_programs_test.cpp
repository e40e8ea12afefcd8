// The example programs in examples/: each is a well-formed source file, assembles without
// error and computes what its comments promise.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/assembly_run.h"
#include "core/source_text.h"
#include "core/machine_core.h"

namespace breko {
namespace {

std::string file_bytes(const std::string& name) {
  std::ifstream in(std::string(BREKO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file as the program writes it: lines of exactly 22 characters, each ended by CR LF,
// 1 to 201 of them, nothing else.
SourceText read_source(const std::string& name) {
  const std::string bytes = file_bytes(name);
  constexpr std::size_t kRecord = kLineWidth + 2;
  EXPECT_EQ(bytes.size() % kRecord, 0u) << name;
  const std::size_t lines = bytes.size() / kRecord;
  EXPECT_GE(lines, 1u) << name;
  EXPECT_LE(lines, static_cast<std::size_t>(kMaxLines)) << name;
  SourceText text;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string_view record = std::string_view(bytes).substr(i * kRecord, kRecord);
    EXPECT_EQ(record.substr(kLineWidth), "\r\n") << name << " line " << i;
    const std::string_view line = record.substr(0, kLineWidth);
    EXPECT_EQ(line.find_first_of("\r\n\t\x1a"), std::string_view::npos) << name << " line " << i;
    const int n = static_cast<int>(i);
    if (n > 0) text.insert_line(n);
    text.set_line_text(n, line);
  }
  return text;
}

struct RunOutcome {
  std::vector<std::int32_t> output;  // what UD wrote, in order
  bool stopped = false;              // ended in STOP, not in the step limit
};

// Runs from P = 0 as Run does, IND taking the next of `input`.
RunOutcome run(MachineState& m, std::deque<std::int32_t> input, int step_limit = 100000) {
  RunOutcome out;
  m.P = 0;
  for (int step = 0; step < step_limit; ++step) {
    const StepResult r = execute_step(m);
    if (r.effect == Effect::kStop) {
      out.stopped = true;
      break;
    }
    if (r.effect == Effect::kInput) {
      EXPECT_FALSE(input.empty()) << "the program reads more numbers than it was given";
      m.cells[static_cast<std::size_t>(r.operand)] = input.empty() ? 0 : input.front();
      if (!input.empty()) input.pop_front();
    } else if (r.effect == Effect::kOutput) {
      out.output.push_back(m.cells[static_cast<std::size_t>(r.operand)]);
    } else if (r.effect == Effect::kDivisionByZero) {
      break;
    }
  }
  return out;
}

struct ExampleRun {
  const char* file;
  std::vector<std::int32_t> input;
  std::vector<std::int32_t> output;
};

class ExamplePrograms : public ::testing::TestWithParam<ExampleRun> {};

TEST_P(ExamplePrograms, AssembleAndCompute) {
  const ExampleRun& c = GetParam();
  const SourceText text = read_source(c.file);
  MachineState m;
  const AssemblyResult r = assemble_text(text, m);
  ASSERT_EQ(r.AssemblyStatus, kAssemblyOk)
      << c.file << " line " << r.ErrorLine + 1 << ": " << r.ErrorMessage;
  // Twice on the same memory: a pupil runs a program again without assembling it anew.
  for (int round = 1; round <= 2; ++round) {
    const RunOutcome out = run(m, {c.input.begin(), c.input.end()});
    EXPECT_TRUE(out.stopped) << c.file << " round " << round;
    EXPECT_EQ(out.output, c.output) << c.file << " round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExamplePrograms,
    ::testing::Values(
        ExampleRun{"INDUD.BRK", {19, 23}, {42}}, ExampleRun{"INDUD.BRK", {-5, 3}, {-2}},
        ExampleRun{"TAELLER.BRK", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        ExampleRun{"GANGE.BRK", {7, 6}, {42}}, ExampleRun{"GANGE.BRK", {-12, 3}, {-36}},
        ExampleRun{"GANGE.BRK", {9, 0}, {0}}, ExampleRun{"GANGE.BRK", {0, 5}, {0}},
        ExampleRun{"STOERST.BRK", {3, 8}, {8}}, ExampleRun{"STOERST.BRK", {8, 3}, {8}},
        ExampleRun{"STOERST.BRK", {-4, -9}, {-4}}, ExampleRun{"STOERST.BRK", {5, 5}, {5}}),
    [](const auto& tc) {
      std::string name = tc.param.file;
      name = name.substr(0, name.find('.')) + "_" + std::to_string(tc.index);
      return name;
    });

}  // namespace
}  // namespace breko
