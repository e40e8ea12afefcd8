// breko run: IND from standard input, UD to standard output, and the five ways a run ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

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

TEST_F(BatchRun, DivisionByZeroWritesItsLineAndEndsWithStatus5) {
  put_source("DIV.BRK", {"      HENT EN", "      DIV NUL", "      UD EN", "      STOP", "EN = 1",
                         "NUL = 0"});
  const BatchOutcome o = batch({"run", "DIV.BRK"});
  EXPECT_EQ(o.status, 5);
  EXPECT_EQ(o.out, "DIV. MED 0\n");
  EXPECT_EQ(o.err, "Maskinkodeprogram afsluttet (DIV. MED 0): A = 1, P = 2, udførte ordrer: 2\n");
}

TEST_F(BatchRun, AnEndlessLoopStopsAtTheStepLimit) {
  put_source("LOOP.BRK", {"L: HOP L"});
  const BatchOutcome limited = batch({"run", "LOOP.BRK", "--max-steps=1000"});
  EXPECT_EQ(limited.status, 3);
  EXPECT_EQ(limited.err,
            "Maskinkodeprogram afbrudt (grænsen på 1000 ordrer er nået): A = 0, P = 0, "
            "udførte ordrer: 1000\n");
  const BatchOutcome by_default = batch({"run", "LOOP.BRK"});
  EXPECT_EQ(by_default.status, 3);
  EXPECT_EQ(by_default.err,
            "Maskinkodeprogram afbrudt (grænsen på 1000000 ordrer er nået): A = 0, P = 0, "
            "udførte ordrer: 1000000\n");
}

TEST_F(BatchRun, AStopOnTheLastAllowedStepCountsAsStop) {
  put_source("THREE.BRK", {"      TOM", "      TOM", "      STOP"});
  const BatchOutcome exact = batch({"run", "THREE.BRK", "--max-steps", "3"});
  EXPECT_EQ(exact.status, 0);
  EXPECT_EQ(exact.err, "Maskinkodeprogram afsluttet (STOP): A = 0, P = 3, udførte ordrer: 3\n");
  const BatchOutcome cut = batch({"run", "--max-steps", "2", "THREE.BRK"});
  EXPECT_EQ(cut.status, 3);
  EXPECT_EQ(cut.err,
            "Maskinkodeprogram afbrudt (grænsen på 2 ordrer er nået): A = 0, P = 2, "
            "udførte ordrer: 2\n");
}

TEST_F(BatchRun, InputEndingDuringIndEndsWithStatus4) {
  const BatchOutcome ended = batch({"run", "SUM.BRK"}, "1\n2\n");
  EXPECT_EQ(ended.status, 4);
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err,
            "Maskinkodeprogram afbrudt (slut på input under IND): A = 0, P = 3, "
            "udførte ordrer: 3\n");
  // An empty line is an empty field: ESC. The lines after it are never read.
  const BatchOutcome empty = batch({"run", "SUM.BRK"}, "1\n   \n2\n3\n");
  EXPECT_EQ(empty.status, 4);
  EXPECT_EQ(empty.err,
            "Maskinkodeprogram afbrudt (tom linie under IND): A = 0, P = 2, udførte ordrer: 2\n");
}

TEST_F(BatchRun, AnAssemblyErrorRunsNothing) {
  put_source("BAD.BRK", {"      UD 5", "      HENT X"});
  const BatchOutcome o = batch({"run", "BAD.BRK"}, "1\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(lines_of(o.err).front(), "BAD.BRK:2:12: Label/variabel \"X\" er ikke defineret");
}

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
