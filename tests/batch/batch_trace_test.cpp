// breko run --trace: a line for every instruction executed, to standard error or a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch.h"
#include "batch_fixture.h"
#include "support/failing_file_system.h"

namespace breko::testing {
namespace {

// examples/GANGE.BRK with X = 3 and Y = 2, worked by hand from its listing: the variables lie
// from cell 31 down in the order they are defined (X 31, Y 30, RES 29, NUL 28, EN 27), LØKKE
// is cell 4 and FÆRDIG cell 12. The loop adds X to RES and counts Y down; HNUL jumps once Y
// is 0. P is the address the instruction was fetched from, A the accumulator after it.
constexpr std::string_view kGangeTrace =
    "     nr  linie    P    ord  ordre          A  IND/UD\n"
    "      1      6    0   2079  IND   31       0  IND 3\n"
    "      2      7    1   2078  IND   30       0  IND 2\n"
    "      3      8    2    540  HENT  28       0\n"
    "      4      9    3    797  GEM   29       0\n"
    "      5     10    4    542  HENT  30       2\n"  // first round: Y = 2
    "      6     11    5   2828  HNUL  12       2\n"
    "      7     12    6   1307  SUB   27       1\n"
    "      8     13    7    798  GEM   30       1\n"
    "      9     14    8    541  HENT  29       0\n"
    "     10     15    9   1055  ADD   31       3\n"
    "     11     16   10    797  GEM   29       3\n"
    "     12     17   11   2564  HOP    4       3\n"
    "     13     10    4    542  HENT  30       1\n"  // second round: Y = 1
    "     14     11    5   2828  HNUL  12       1\n"
    "     15     12    6   1307  SUB   27       0\n"
    "     16     13    7    798  GEM   30       0\n"
    "     17     14    8    541  HENT  29       3\n"
    "     18     15    9   1055  ADD   31       6\n"
    "     19     16   10    797  GEM   29       6\n"
    "     20     17   11   2564  HOP    4       6\n"
    "     21     10    4    542  HENT  30       0\n"  // Y = 0: HNUL jumps to FÆRDIG
    "     22     11    5   2828  HNUL  12       0\n"
    "     23     18   12   2333  UD    29       0  UD 6\n"
    "     24     19   13    256  STOP   0       0\n";
constexpr std::string_view kGangeSummary =
    "Maskinkodeprogram afsluttet (STOP): A = 0, P = 14, udførte ordrer: 24\n";

class BatchTrace : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(BREKO_SOURCE_DIR) / "examples/GANGE.BRK",
                               dir.path() / "GANGE.BRK");
  }
};

TEST_F(BatchTrace, GangeLineForLineOnStandardError) {
  const BatchOutcome o = batch({"run", "--trace", "-", "GANGE.BRK"}, "3\n2\n");
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.out, "6\n");
  EXPECT_EQ(o.err, std::string(kGangeTrace) + std::string(kGangeSummary));
}

TEST_F(BatchTrace, ToAFileTheSameLinesAndNothingOnStandardError) {
  const BatchOutcome o = batch({"run", "GANGE.BRK", "--trace=SPOR.TXT"}, "3\n2\n");
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.err, kGangeSummary);
  // The program's files end their lines with CR LF.
  std::string expected;
  for (const std::string& line : lines_of(kGangeTrace)) expected += line + "\r\n";
  EXPECT_EQ(dir.bytes_of("SPOR.TXT"), expected);
}

TEST_F(BatchTrace, TheLinesOfTheOtherEndings) {
  put_source("DIV.BRK", {"      IND X", "      DIV NUL", "X = 0", "NUL = 0"});
  const BatchOutcome div = batch({"run", "--trace", "-", "DIV.BRK"}, "-32768\n");
  EXPECT_EQ(div.status, batch_status::kDivisionByZero);
  EXPECT_EQ(lines_of(div.err)[1], "      1      1    0   2079  IND   31       0  IND -32768");
  EXPECT_EQ(lines_of(div.err)[2], "      2      2    1   1822  DIV   30       0  DIV. MED 0");

  const BatchOutcome ended = batch({"run", "--trace", "-", "DIV.BRK"}, "");
  EXPECT_EQ(lines_of(ended.err)[1], "      1      1    0   2079  IND   31       0  IND slut på input");
  const BatchOutcome empty = batch({"run", "--trace", "-", "DIV.BRK"}, " \n");
  EXPECT_EQ(lines_of(empty.err)[1], "      1      1    0   2079  IND   31       0  IND tom linie");

  put_source("LOOP.BRK", {"L: HOP L"});
  const BatchOutcome loop = batch({"run", "--trace", "-", "--max-steps", "3", "LOOP.BRK"});
  EXPECT_EQ(loop.status, batch_status::kStepLimit);
  EXPECT_EQ(lines_of(loop.err).size(), 5u) << loop.err;  // the header, 3 steps, the summary
}

// A trace file that is one of the programs, however it is spelt, is refused before anything
// runs: the program stays as it was.
TEST_F(BatchTrace, ATraceOverOneOfTheProgramsIsRefused) {
  const std::string program = dir.bytes_of("GANGE.BRK");
  std::filesystem::create_directory(dir.path() / "SUB");
  std::filesystem::create_symlink("../GANGE.BRK", dir.path() / "SUB" / "LINK.BRK");
  for (const char* trace : {"GANGE.BRK", "gange.brk", "SUB/../GANGE.BRK", "SUB/LINK.BRK"}) {
    SCOPED_TRACE(trace);
    const BatchOutcome o = batch({"run", "--trace", trace, "P1.BRK", "GANGE"}, "3\n2\n");
    EXPECT_EQ(o.status, batch_status::kNoFile);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string(trace) + ": Sporet ville skrive over et af programmerne\n");
    EXPECT_EQ(dir.bytes_of("GANGE.BRK"), program);
  }
}

TEST_F(BatchTrace, ATraceThatCannotBeWrittenStopsTheRunWithStatus2) {
  FailingFileSystem failing(files);
  failing.fail(FailingFileSystem::Operation::kWrite, 5, kDosWriteFault);
  const BatchOutcome o = batch({"run", "--trace", "SPOR.TXT", "GANGE.BRK"}, "3\n2\n", failing);
  EXPECT_EQ(o.status, batch_status::kNoFile);
  EXPECT_EQ(o.err,
            "Maskinkodeprogram afbrudt (fejl under skrivning af sporet): A = 0, P = 4, "
            "udførte ordrer: 4\n"
            "SPOR.TXT: Fejl under skrivning på fil\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPOR.TXT"));

  // With several programs the run ends at the first whose trace is lost.
  failing.fail(FailingFileSystem::Operation::kWrite, 5, kDosWriteFault);
  const BatchOutcome both =
      batch({"run", "--trace", "SPOR.TXT", "GANGE.BRK", "GANGE.BRK"}, "3\n2\n", failing);
  EXPECT_EQ(both.status, batch_status::kNoFile);
  EXPECT_EQ(both.err,
            "GANGE.BRK: Maskinkodeprogram afbrudt (fejl under skrivning af sporet): A = 0, "
            "P = 3, udførte ordrer: 3\n"
            "SPOR.TXT: Fejl under skrivning på fil\n");

  failing.fail(FailingFileSystem::Operation::kCreate, 1, kDosAccessDenied);
  const BatchOutcome refused = batch({"run", "--trace", "SPOR.TXT", "GANGE.BRK"}, "", failing);
  EXPECT_EQ(refused.status, batch_status::kNoFile);
  EXPECT_EQ(refused.err, "SPOR.TXT: Fejl ved skrivning på fil\n");
  EXPECT_EQ(batch({"run", "--trace", "nowhere/SPOR.TXT", "GANGE.BRK"}).err,
            "nowhere/SPOR.TXT: Katalogsti findes ikke\n");
  EXPECT_EQ(refused.out, "");
}

// A jump, a variable and cells no line filled: the listing names each cell's line, tells the
// empty cells in one line and lists the names; the trace leaves their line column blank.
class Listing : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    put_source("HOP.BRK", {"; Hop til en tom celle", "      HENT TAL", "      UD TAL",
                           "      HOP SLUT", "SLUT:", "TAL = 5"});
  }
};

TEST_F(Listing, EachCellWithItsLineAndTheNames) {
  const BatchOutcome o = batch({"asm", "--liste", "HOP.BRK"});
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "celle    ord  ordre   linie  tekst\n"
            "  0    543  HENT  31      2        HENT TAL\n"
            "  1   2335  UD    31      3        UD TAL\n"
            "  2   2563  HOP    3      4        HOP SLUT\n"
            "  3-30    tomme celler\n"
            " 31      5  TOM    5      6  TAL = 5\n"
            "\n"
            "navn      adresse  art\n"
            "SLUT            3  label\n"
            "TAL            31  variabel\n");
  // Without --liste the image is as it was: the cells that are not 0.
  EXPECT_EQ(batch({"asm", "HOP.BRK"}).out,
            "  0    543  HENT  31\n  1   2335  UD    31\n  2   2563  HOP    3\n 31      5  TOM    5\n");
}

TEST_F(Listing, EmptyCellsUpToTheVariablesAndAControlCodeInALine) {
  // The label names a filled cell; the variable leaves cells 2..30 empty. A control code in a
  // comment shows as its glyph, as the editor shows it.
  put_source("EN.BRK", {"LOOP: HENT A", "      HOP LOOP ;\x01", "A = 1"});
  const BatchOutcome o = batch({"asm", "--liste", "EN.BRK"});
  EXPECT_EQ(lines_of(o.out),
            (std::vector<std::string>{"celle    ord  ordre   linie  tekst",
                                      "  0    543  HENT  31      1  LOOP: HENT A",
                                      "  1   2560  HOP    0      2        HOP LOOP ;☺",
                                      "  2-30    tomme celler",
                                      " 31      1  TOM    1      3  A = 1", "",
                                      "navn      adresse  art", "LOOP            0  label",
                                      "A              31  variabel"}));
}

TEST_F(Listing, TheTraceGivesEachStepItsLine) {
  const BatchOutcome o = batch({"run", "--max-steps", "5", "--trace", "-", "HOP.BRK"});
  EXPECT_EQ(o.status, batch_status::kStepLimit);
  const std::vector<std::string> lines = lines_of(o.err);
  ASSERT_EQ(lines.size(), 7u) << o.err;
  EXPECT_EQ(lines[3], "      3      4    2   2563  HOP    3       5");
  EXPECT_EQ(lines[4], "      4           3      0  TOM    0       5") << "no line filled cell 3";
  EXPECT_EQ(lines[5], "      5           4      0  TOM    0       5");
}

TEST_F(Listing, OnlyAsmTakesIt) {
  for (const char* command : {"run", "test"}) {
    const BatchOutcome o = batch({command, "--liste", "HOP.BRK"});
    EXPECT_EQ(o.status, batch_status::kNoFile) << command;
    EXPECT_NE(o.err.find("--liste hører kun til asm"), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace breko::testing
