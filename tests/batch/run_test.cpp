// breko run: IND from standard input, UD to standard output, and the five ways a run ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_run.h"
#include "batch_fixture.h"

namespace breko::testing {
namespace {

class BatchRun : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    put_source("SUM.BRK", {"; summen af tre tal", "      IND A", "      IND B", "      IND C",
                           "      HENT A", "      ADD B", "      ADD C", "      GEM S",
                           "      UD S", "      STOP", "A = 0", "B = 0", "C = 0", "S = 0"});
    put_source("ECHO.BRK", {"L:    IND X", "      UD X", "      HOP L", "X = 0"});
  }
};

TEST_F(BatchRun, ReadsThreeNumbersAndWritesTheirSum) {
  // Blanks around a number, a sign and CR LF line ends are all taken as the field takes them.
  const BatchOutcome o = batch({"run", "SUM.BRK"}, "  10 \n-3\r\n+5\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "12\n");
  EXPECT_EQ(o.err, "Maskinkodeprogram afsluttet (STOP): A = 12, P = 9, udførte ordrer: 9\n");
}

TEST_F(BatchRun, NumbersOutOfRangeWrapAndOtherTextStoresZero) {
  const BatchOutcome o =
      batch({"run", "ECHO.BRK", "--max-steps", "18"}, "40000\n-32768\nabc\n5-3\n1234567\n99999\n");
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.out, "-25536\n-32768\n0\n0\n-7616\n-31073\n");
}

// One input line as IND takes it: nullopt counts as ESC.
TEST(IndLine, ReadAsTypedIntoTheField) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"42", 42},          {"  -7\t", -7},   {"+12", 12},          {"32767", 32767},
      {"-32768", -32768},  {"40000", -25536}, {"-99999", 31073},    {"99999", -31073},
      {"1234567", -7616},  // the seventh character is never taken: 123456
      {"12345x", 0},       {"1 2", 0},        {"-", 0},             {"--5", 0},
      {"x", 0},            {"", std::nullopt}, {"   ", std::nullopt}, {"\r", std::nullopt},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(ind_line_value(line), value) << '"' << line << '"';
}

// One program run to its end: the status, what UD wrote and the line on standard error.
struct RunEndCase {
  const char* name;
  std::vector<std::string> source;  // written as PROG.BRK when not empty
  std::vector<std::string> args;
  const char* input;
  int status;
  const char* out;
  const char* err;
};

void PrintTo(const RunEndCase& c, std::ostream* os) { *os << c.name; }

class BatchRunEnds : public BatchRun, public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(BatchRunEnds, StatusOutputAndReport) {
  const RunEndCase& c = GetParam();
  if (!c.source.empty()) put_source("PROG.BRK", c.source);
  std::vector<std::string> args = {"run"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const BatchOutcome o = batch(args, c.input);
  EXPECT_EQ(o.status, c.status);
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    BatchRun, BatchRunEnds,
    ::testing::Values(
        RunEndCase{"DivisionByZeroWritesItsLineAndEndsWithStatus5",
                   {"      HENT EN", "      DIV NUL", "      UD EN", "      STOP", "EN = 1",
                    "NUL = 0"},
                   {"PROG.BRK"}, "", 5, "DIV. MED 0\n",
                   "Maskinkodeprogram afsluttet (DIV. MED 0): A = 1, P = 2, udførte ordrer: 2\n"},
        RunEndCase{"AnEndlessLoopStopsAtTheStepLimit", {"L: HOP L"},
                   {"PROG.BRK", "--max-steps=1000"}, "", 3, "",
                   "Maskinkodeprogram afbrudt (grænsen på 1000 ordrer er nået): A = 0, P = 0, "
                   "udførte ordrer: 1000\n"},
        RunEndCase{"AnEndlessLoopStopsAtTheDefaultStepLimit", {"L: HOP L"}, {"PROG.BRK"}, "", 3,
                   "",
                   "Maskinkodeprogram afbrudt (grænsen på 1000000 ordrer er nået): A = 0, P = 0, "
                   "udførte ordrer: 1000000\n"},
        RunEndCase{"AStopOnTheLastAllowedStepCountsAsStop",
                   {"      TOM", "      TOM", "      STOP"},
                   {"PROG.BRK", "--max-steps", "3"}, "", 0, "",
                   "Maskinkodeprogram afsluttet (STOP): A = 0, P = 3, udførte ordrer: 3\n"},
        RunEndCase{"AStopOneStepPastTheLimitIsNeverReached",
                   {"      TOM", "      TOM", "      STOP"},
                   {"--max-steps", "2", "PROG.BRK"}, "", 3, "",
                   "Maskinkodeprogram afbrudt (grænsen på 2 ordrer er nået): A = 0, P = 2, "
                   "udførte ordrer: 2\n"},
        RunEndCase{"InputEndingDuringIndEndsWithStatus4", {}, {"SUM.BRK"}, "1\n2\n", 4, "",
                   "Maskinkodeprogram afbrudt (slut på input under IND): A = 0, P = 3, "
                   "udførte ordrer: 3\n"},
        // An empty line is an empty field: ESC. The lines after it are never read.
        RunEndCase{"AnEmptyLineDuringIndEndsWithStatus4", {}, {"SUM.BRK"}, "1\n   \n2\n3\n", 4,
                   "",
                   "Maskinkodeprogram afbrudt (tom linie under IND): A = 0, P = 2, "
                   "udførte ordrer: 2\n"},
        RunEndCase{"AnAssemblyErrorRunsNothing", {"      UD 5", "      HENT X"}, {"PROG.BRK"},
                   "1\n", 1, "",
                   "PROG.BRK:2:12: Label/variabel \"X\" er ikke defineret\n"
                   "      HENT X\n"
                   "           ^\n"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BatchRun, SeveralFilesEachGetTheSameInputAndTheWorstStatus) {
  put_source("BAD.BRK", {"      HENT X"});
  put_source("DIV.BRK", {"      DIV NUL", "NUL = 0"});
  // ECHO reads every line; SUM, coming after it, still reads the same first three.
  const BatchOutcome o = batch({"run", "ECHO.BRK", "SUM.BRK", "--max-steps", "9"}, "1\n2\n3\n4\n");
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.out, "ECHO.BRK:\n1\n2\n3\n\nSUM.BRK:\n6\n");
  EXPECT_EQ(o.err,
            "ECHO.BRK: Maskinkodeprogram afbrudt (grænsen på 9 ordrer er nået): A = 0, P = 0, "
            "udførte ordrer: 9\n"
            "SUM.BRK: Maskinkodeprogram afsluttet (STOP): A = 6, P = 9, udførte ordrer: 9\n");

  // A program that reads past the end, one that does not assemble, one that is not there.
  const std::pair<std::vector<std::string>, int> worst[] = {
      {{"SUM.BRK", "ECHO.BRK"}, 4},
      {{"ECHO.BRK", "BAD.BRK", "SUM.BRK"}, 1},
      {{"MANGLER.BRK", "BAD.BRK"}, 2},
      {{"DIV.BRK", "ECHO.BRK"}, 5},
  };
  for (const auto& [names, status] : worst) {
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), names.begin(), names.end());
    EXPECT_EQ(batch(args, "1\n2\n").status, status) << names[1];
  }
}

// The documented order, worst first: a file that cannot be read or written, an assembly error,
// a failed case, division by zero, input ended, the step limit, STOP. Every pair, both ways.
TEST(WorseStatus, RanksEveryPairAsDocumented) {
  constexpr int kWorstFirst[] = {2, 1, 6, 5, 4, 3, 0};
  for (std::size_t i = 0; i < std::size(kWorstFirst); ++i)
    for (std::size_t j = i; j < std::size(kWorstFirst); ++j) {
      EXPECT_EQ(worse_status(kWorstFirst[i], kWorstFirst[j]), kWorstFirst[i])
          << kWorstFirst[i] << " against " << kWorstFirst[j];
      EXPECT_EQ(worse_status(kWorstFirst[j], kWorstFirst[i]), kWorstFirst[i])
          << kWorstFirst[j] << " against " << kWorstFirst[i];
    }
}

// A cancelled IND leaves 0 in its cell, as ESC does on the screen.
TEST(RunMachine, ACancelledIndLeavesZeroInItsCell) {
  MachineState m;
  m.cells[0] = instruction_word(opcode::kInd, 9);
  m.cells[9] = 1234;
  struct EmptyLine final : MachineIo {
    IndRead input() override { return {IndRead::Kind::kEmpty}; }
    bool output(std::int32_t) override { return true; }
    bool output_division_by_zero() override { return true; }
  } io;
  EXPECT_EQ(run_machine(m, io, 10), (RunReport{RunEnd::kEmptyLine, 1}));
  EXPECT_EQ(m.cells[9], 0);
  EXPECT_EQ(m.P, 1);
}

}  // namespace
}  // namespace breko::testing
