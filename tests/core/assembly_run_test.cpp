/*
 * Checks how assembling a text line by line ends, what it leaves in the machine's cells and which
 * source line it records for each cell. drive() alternates translate_line and end_line until the
 * run is finished, and hands back the result with the number of pauses; the table of short
 * programs goes through it. Some tests make the two calls themselves, to look at the run or
 * interrupt it in between. assemble_text does the whole job in one call and is held against the
 * stepped run. Expected lines count from 0 and columns from 1: the second Q of "HENT Q Q" is in
 * column 8.
 */
#include "core/assembly_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler_test_support.h"
#include "platform/cp865.h"

namespace breko {
namespace {

using testing_support::patterned_machine;
using testing_support::report;
using testing_support::without_lines;
using testing_support::RecordingSink;
using testing_support::text_of;
using testing_support::untouched;

using namespace breko::literals;

// The code sits above an 8-bit operand, so operand 31 gives code * 256 + 31. An operand outside
// 0..255 would spill into the code.
constexpr std::int32_t word(int code, int operand) { return code * 256 + operand; }

// Drives the run as the interactive one does, with nothing happening in the pauses, and
// counts the pauses.
struct Driven {
  AssemblyResult result;
  // Goes up once for each translate_line that left the run unfinished.
  int pauses = 0;
};

// The end is tested twice in each round because translate_line can finish the run by itself; then
// no pause is counted and end_line is not called. With "L:", "L: STOP", "STOP" the second line
// ends the run, which leaves one pause, the one after the first line.
Driven drive(AssemblyRun& run) {
  Driven d;
  while (!run.finished()) {
    run.translate_line();
    if (run.finished()) break;
    ++d.pauses;
    run.end_line();
  }
  d.result = run.result();
  return d;
}

TEST(AssemblyRun, EmptyTextAssemblesAndWritesNothing) {
  MachineState m = patterned_machine();
  const MachineState before = m;
  RecordingSink sink;
  const SourceText text;
  AssemblyRun run(text, m, sink);
  const Driven d = drive(run);
  EXPECT_EQ(d.result, report(kAssemblyOk, 0, 24, ""));
  EXPECT_EQ(d.pauses, 1);
  EXPECT_EQ(m, before);
  EXPECT_TRUE(sink.writes.empty());
  EXPECT_EQ(run.last_written(), std::nullopt);
}

// The expected result is built by report() with an empty line map, so the map has to be taken off
// the actual result before the two are compared.
struct RunCase {
  const char* name;
  std::vector<std::string_view> lines;
  AssemblyResult result;
  int pauses;  // a pause follows every translated line but one ending the run at once
};

// The message gives the name in capitals although the case that expects it writes it in small
// letters.
constexpr std::string_view kUndefinedBlaabaer = R"(Label/variabel "BLÅBÆR" er ikke defineret)"_cp;

class WholeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, ResultAndWhereItStopped) {
  MachineState m = patterned_machine();
  RecordingSink sink;
  const SourceText text = text_of(GetParam().lines);
  AssemblyRun run(text, m, sink);
  const Driven d = drive(run);
  EXPECT_EQ(without_lines(d.result), GetParam().result);
  EXPECT_EQ(d.pauses, GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(
    AssemblyRun, WholeRun,
    ::testing::Values(
        // An undefined name is reported at its first use, the line and column of the name.
        RunCase{"UndefinedNameMetLastIsReportedWhereFirstUsed",
                {"HENT X", "HENT Y", "GEM X", "STOP"},
                report(kAssemblyError, 1, 6, R"(Label/variabel "Y" er ikke defineret)"),
                4},
        RunCase{"UndefinedNameUsedTwiceIsReportedAtTheFirstUse",
                {"STOP", "  L: ADD Y ; to gange", "HOP Y", "STOP ; slut"},
                report(kAssemblyError, 1, 10, R"(Label/variabel "Y" er ikke defineret)"),
                4},
        RunCase{"ANameDefinedLaterIsNoUndefinedUse",
                {"HOP SLUT", "HENT LANGTNAVN1", "SLUT: HENT LANGTNAV"},
                report(kAssemblyError, 1, 6, R"(Label/variabel "LANGTNAV" er ikke defineret)"),
                3},
        RunCase{"ErrorEndsTheRunAfterItsLineAndHidesUndefinedNames",
                {"HENT Z", "HENT Q Q", "STOP"},
                report(kAssemblyError, 1, 8, "Forkert linieafslutning"),
                2},
        RunCase{"LabelDefinedTwiceEndsAtOnce",
                {"L:", "L: STOP", "STOP"},
                report(kAssemblyError, 1, 2, "Variabel/label allerede defineret"),
                1},
        RunCase{"DefinedNamesNeedNoReport",
                {"HOP SLUT", "X = 3", "SLUT: HENT X"},
                report(kAssemblyOk, 2, 24, ""),
                3},
        // æ, ø and å are folded like a..z: a label, a variable and their uses in any case.
        RunCase{"DanishLettersInAnyCaseNameOneSymbol",
                {"løkke: HENT æble"_cp, "HOP LØKKE"_cp, "Æble = 3"_cp},
                report(kAssemblyOk, 2, 24, ""),
                3},
        RunCase{"UndefinedDanishNameIsReportedInCapitals",
                {"HOP blåbær"_cp, "STOP"},
                report(kAssemblyError, 0, 5, std::string(kUndefinedBlaabaer)),
                2},
        RunCase{"DanishNamesDifferingOnlyInCaseAreDefinedTwice",
                {"Ø = 1"_cp, "ø = 2"_cp, "STOP"},
                report(kAssemblyError, 1, 5, "Variabel/label allerede defineret"),
                2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AssemblyRun, FiftyNamesFitAndTheFiftyFirstEndsTheRunWhereItStands) {
  std::vector<std::string> lines;
  for (int i = 1; i <= kMaxSymbols; ++i) lines.push_back("N" + std::to_string(i) + ":");
  lines.push_back("HOP N51");
  lines.push_back("STOP");
  // The views point into the strings in lines, which must not change from here on.
  const std::vector<std::string_view> views(lines.begin(), lines.end());

  MachineState m = patterned_machine();
  RecordingSink sink;
  // The inner braces hold an iterator pair, which makes a vector of the first fifty views.
  const SourceText fifty = text_of({views.begin(), views.begin() + kMaxSymbols});
  AssemblyRun ok(fifty, m, sink);
  EXPECT_EQ(without_lines(drive(ok).result), report(kAssemblyOk, kMaxSymbols - 1, 24, ""));

  const SourceText more = text_of(views);
  AssemblyRun full(more, m, sink);
  EXPECT_EQ(without_lines(drive(full).result),
            report(kAssemblyError, kMaxSymbols, 5, "For mange variable/labels"));
}

// X gets cell 31, the blank line leaves that address standing, and HENT X goes to cell 0 because
// the label took no cell. Before the first write there is no address at all.
TEST(AssemblyRun, LastWrittenFollowsEveryLine) {
  MachineState m = patterned_machine();
  RecordingSink sink;
  const SourceText text = text_of({"L:", "X = 3", "", "HENT X"});
  AssemblyRun run(text, m, sink);
  std::vector<std::optional<int>> seen;
  std::vector<int> lines;
  while (!run.finished()) {
    run.translate_line();
    // Read between the two calls, while the run still stands on the line just translated.
    seen.push_back(run.last_written());
    lines.push_back(run.line());
    run.end_line();
  }
  EXPECT_EQ(seen, (std::vector<std::optional<int>>{std::nullopt, 31, 31, 0}));
  EXPECT_EQ(lines, (std::vector<int>{0, 1, 2, 3}));
}

TEST(AssemblyRun, InterruptInAPauseStopsTheRunEvenAfterAnError) {
  for (const std::string_view first : {"STOP", "X"}) {
    MachineState m = patterned_machine();
    RecordingSink sink;
    const SourceText text = text_of({first, "HENT 1"});
    AssemblyRun run(text, m, sink);
    run.translate_line();
    run.interrupt();
    run.end_line();
    EXPECT_TRUE(run.finished()) << first;
    EXPECT_EQ(run.result().AssemblyStatus, kAssemblyStopped) << first;
    EXPECT_EQ(run.result().ErrorMessage, "Assemblering afbrudt") << first;
    EXPECT_EQ(run.result().ErrorLine, 0) << first;
    EXPECT_EQ(m.cells[1], untouched(1)) << first;
  }
}

// The first call comes before any line is translated and the second after the run is finished;
// neither may leave a trace in the result.
TEST(AssemblyRun, InterruptOutsideAPauseIsIgnored) {
  MachineState m = patterned_machine();
  RecordingSink sink;
  const SourceText text = text_of({"STOP"});
  AssemblyRun run(text, m, sink);
  run.interrupt();
  drive(run);
  run.interrupt();
  EXPECT_EQ(run.result().AssemblyStatus, kAssemblyOk);
}

// Words fill the cells from 0 upwards and X goes to cell 31, so both references to it end as
// operand 31 although X is defined after them. On failure the whole machine must equal the one
// passed in, and the returned line map must be empty.
TEST(AssembleText, LoadsTheProgramOnlyOnSuccess) {
  const SourceText good = text_of({"HENT X", "UD X", "STOP", "X = 42"});
  MachineState m = patterned_machine();
  const AssemblyResult r = assemble_text(good, m);
  EXPECT_EQ(without_lines(r), report(kAssemblyOk, 3, 24, ""));
  MachineState expected = patterned_machine();
  expected.cells[0] = word(opcode::kHent, 31);
  expected.cells[1] = word(opcode::kUd, 31);
  expected.cells[2] = word(opcode::kStop, 0);
  expected.cells[31] = 42;
  EXPECT_EQ(m, expected) << "A and P untouched too";

  const SourceText bad = text_of({"HENT X", "UD X", "STOP"});
  MachineState n = patterned_machine();
  EXPECT_EQ(assemble_text(bad, n),
            report(kAssemblyError, 0, 6, R"(Label/variabel "X" er ikke defineret)"));
  EXPECT_EQ(n, patterned_machine());
}

// The line map: for each cell, the line that filled it, as the interactive run and
// assemble_text leave it.
TEST(LineMap, EachCellNamesTheLineThatFilledIt) {
  const SourceText text = text_of({"START: HENT X", "; en kommentar", "X = 5", "", "HOP START"});
  MachineState m = patterned_machine();
  RecordingSink sink;
  AssemblyRun run(text, m, sink);
  const LineMap lines = drive(run).result.lines;
  EXPECT_EQ(lines, assemble_text(text, m).lines) << "the run without a screen keeps the same map";

  EXPECT_EQ(lines.cells[0], (FilledBy{0, false}));
  EXPECT_EQ(lines.cells[1], (FilledBy{4, false}));
  EXPECT_EQ(lines.cells[31], (FilledBy{2, true}));
  EXPECT_EQ(lines.word_line(0), 0);
  EXPECT_EQ(lines.word_line(1), 4) << "a forward reference patched later keeps its own line";
  EXPECT_EQ(lines.word_line(31), std::nullopt) << "a variable is no word of a line";
  // Cell 2 follows the last word, 30 and 32 lie on either side of the variable, and 255 is where a
  // moved variable would go.
  for (const int unfilled : {2, 30, 32, 255}) {
    EXPECT_EQ(lines.cells[static_cast<std::size_t>(unfilled)], FilledBy{}) << unfilled;
    EXPECT_EQ(lines.word_line(unfilled), std::nullopt) << unfilled;
  }
}

TEST(LineMap, AVariableMovedToTheTopTakesItsLineAlong) {
  std::vector<std::string_view> lines{"V = 7"};
  for (int i = 0; i < 31; ++i) lines.push_back("STOP");
  MachineState m = patterned_machine();
  const AssemblyResult r = assemble_text(text_of(lines), m);
  ASSERT_EQ(r.AssemblyStatus, kAssemblyOk);
  EXPECT_EQ(r.lines.cells[255], (FilledBy{0, true}));
  EXPECT_EQ(r.lines.word_line(30), 31);
  EXPECT_EQ(r.lines.word_line(31), std::nullopt) << "the cell the variable left";
}

TEST(LineMap, AnErrorKeepsWhatTheRunFilledButTheTextAssemblyNothing) {
  const SourceText text = text_of({"HENT 1", "ADD 2", "HENT Q Q", "STOP"});
  MachineState m = patterned_machine();
  RecordingSink sink;
  AssemblyRun run(text, m, sink);
  const AssemblyResult r = drive(run).result;
  ASSERT_EQ(r.AssemblyStatus, kAssemblyError);
  EXPECT_EQ(r.lines.word_line(0), 0);
  EXPECT_EQ(r.lines.word_line(1), 1);
  EXPECT_EQ(r.lines.word_line(2), 2) << "the faulty line wrote its word before the error";
  EXPECT_EQ(r.lines.word_line(3), std::nullopt);
  EXPECT_EQ(assemble_text(text, m).lines, LineMap{}) << "memory holds none of it";
}

}  // namespace
}  // namespace breko
