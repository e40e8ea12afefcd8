// breko asm: the file read as Load reads it, the memory image, and every way it can fail.
#include <gtest/gtest.h>

#include "batch/batch.h"
#include "batch_fixture.h"
#include "platform/cp865.h"
#include "support/failing_file_system.h"

namespace breko::testing {
namespace {

using namespace breko::literals;

TEST_F(BatchTest, ImageOfAProgramWithForwardReferencesAndVariables) {
  put_source("P.BRK", {"; X er negativ",
                       "      HENT X",  // X is defined further down
                       "      HNEG NEG",
                       "      UD X",
                       "      HOP SLUT",
                       "NEG:  UD NUL",
                       "SLUT: STOP",
                       "X = -7",
                       "NUL = 0"});
  const BatchOutcome o = batch({"asm", "P.BRK"});
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.err, "");
  // NUL lies in cell 30 and holds 0, so it is not listed.
  EXPECT_EQ(o.out,
            "  0    543  HENT  31\n"
            "  1   3076  HNEG   4\n"
            "  2   2335  UD    31\n"
            "  3   2565  HOP    5\n"
            "  4   2334  UD    30\n"
            "  5    256  STOP   0\n"
            " 31     -7  **** 249\n");
}

TEST_F(BatchTest, ImageOfMovedVariablesAndOfAnEmptyProgram) {
  // A variable and 31 words take the 32 cells: the variable moves to the top of memory.
  std::string bytes = "X = 7\r\n";
  for (int i = 0; i < 30; ++i) bytes += "      HENT X\r\n";
  bytes += "      STOP\r\n";
  dir.put("MOVED.BRK", bytes);
  const BatchOutcome moved = batch({"asm", "MOVED.BRK"});
  EXPECT_EQ(moved.status, batch_status::kStopped);
  const std::vector<std::string> lines = lines_of(moved.out);
  ASSERT_EQ(lines.size(), 32u) << moved.out;
  EXPECT_EQ(lines[0], "  0    767  HENT 255");
  EXPECT_EQ(lines[30], " 30    256  STOP   0");
  EXPECT_EQ(lines[31], "255      7  TOM    7");

  put_source("EMPTY.BRK", {"; intet"});
  const BatchOutcome empty = batch({"asm", "EMPTY.BRK"});
  EXPECT_EQ(empty.status, batch_status::kStopped);
  EXPECT_EQ(empty.out, "");
}

// An assembly error: the first line of the report, and the source line with its caret.
struct ErrorCase {
  const char* name;
  std::vector<std::string> lines;  // CP865
  std::string report;              // UTF-8, all three lines
};

class AssemblyErrors : public BatchTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AssemblyErrors, ReportFileLineColumnMessageAndCaret) {
  const ErrorCase& c = GetParam();
  std::string bytes;
  for (const std::string& line : c.lines) bytes += line + "\r\n";
  dir.put("FEJL.BRK", bytes);
  const BatchOutcome o = batch({"asm", "FEJL.BRK"});
  EXPECT_EQ(o.status, batch_status::kAssemblyError);
  EXPECT_EQ(o.out, "") << "no image after an error";
  EXPECT_EQ(o.err, c.report);
}

std::string cp(std::string_view utf8) { return cp865::from_utf8(utf8); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblyErrors,
    ::testing::Values(
        ErrorCase{"ExtraTokenAfterAStatement",
                  {"      HENT X", "      HENT X Y", "X = 1"},
                  "FEJL.BRK:2:14: Forkert linieafslutning\n"
                  "      HENT X Y\n"
                  "             ^\n"},
        ErrorCase{"NumberAtTheStartOfALine",
                  {"5"},
                  "FEJL.BRK:1:1: Syntaksfejl (forkert opbygning)\n"
                  "5\n"
                  "^\n"},
        ErrorCase{"CharacterTheScannerRefuses",
                  {"      HENT #"},
                  "FEJL.BRK:1:12: Ulovligt tegn\n"
                  "      HENT #\n"
                  "           ^\n"},
        // An undefined name is found after the last line and reported where it is first used.
        ErrorCase{"UndefinedNameAtItsFirstUse",
                  {cp("      HOP LØKKE"), "      STOP"},
                  "FEJL.BRK:1:11: Label/variabel \"LØKKE\" er ikke defineret\n"
                  "      HOP LØKKE\n"
                  "          ^\n"},
        // Names are case-blind in æ, ø and å too: the report names the symbol in capitals.
        ErrorCase{"UndefinedDanishNameInCapitals",
                  {cp("løkke: HENT æble"), cp("      HOP LØKKE")},
                  "FEJL.BRK:1:13: Label/variabel \"ÆBLE\" er ikke defineret\n"
                  "løkke: HENT æble\n"
                  "            ^\n"},
        ErrorCase{"UndefinedNameUsedOnTwoLines",
                  {"      STOP", "      HENT X", "      UD X", cp("      STOP ; slut")},
                  "FEJL.BRK:2:12: Label/variabel \"X\" er ikke defineret\n"
                  "      HENT X\n"
                  "           ^\n"},
        ErrorCase{"LabelDefinedTwice",
                  {"L: STOP", "L: STOP", "      HENT 300"},
                  "FEJL.BRK:2:2: Variabel/label allerede defineret\n"
                  "L: STOP\n"
                  " ^\n"},
        // A control code in the line prints as its screen symbol, not as itself.
        ErrorCase{"ControlCodeShownAsItsGlyph",
                  {"      HENT \x07"},
                  "FEJL.BRK:1:12: Ulovligt tegn\n"
                  "      HENT •\n"
                  "           ^\n"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// What cannot be read ends with the text Load would show, and status 2.
TEST_F(BatchTest, FileProblemsGiveLoadsTextsAndStatus2) {
  dir.put("sub/x", "");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"asm", "MANGLER.BRK"}, "MANGLER.BRK: Fil findes ikke\n"},
      {{"run", "nowhere/X.BRK"}, "nowhere/X.BRK: Katalogsti findes ikke\n"},
      {{"asm", "sub"}, "sub: er en mappe uden .BRK-filer\n"},
      {{"asm", "X*.BRK"}, "X*.BRK: Fejl i filnavn\n"},
  };
  for (const auto& [args, err] : cases) {
    const BatchOutcome o = batch(args);
    EXPECT_EQ(o.status, batch_status::kNoFile) << args[1];
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
  }
}

// Batch mode opens what the shell gives it, even where the code page has no such character;
// dropping the character would open another file.
TEST_F(BatchTest, ANameWithACharacterOutsideTheCodePageOpensThatFile) {
  put_source("PRVE.BRK", {"      HENT 7"});
  const BatchOutcome missing = batch({"asm", "PR€VE.BRK"});
  EXPECT_EQ(missing.status, batch_status::kNoFile);
  EXPECT_EQ(missing.err, "PR€VE.BRK: Fil findes ikke\n");
  for (const std::string name : {"PR€VE", "😀", "caf\xe9"}) {
    dir.put(name + ".BRK", "      STOP\r\n");
    const BatchOutcome o = batch({"asm", name});
    EXPECT_EQ(o.status, batch_status::kStopped) << name << o.err;
    EXPECT_EQ(o.out, "  0    256  STOP   0\n");
  }
}

TEST_F(BatchTest, ReadErrorStopsWithStatus2) {
  put_source("P.BRK", {"      STOP", "      STOP"});
  FailingFileSystem failing(files);
  failing.fail(FailingFileSystem::Operation::kRead, 2, kDosReadFault);
  const BatchOutcome o = batch({"asm", "P.BRK"}, "", failing);
  EXPECT_EQ(o.status, batch_status::kNoFile);
  EXPECT_EQ(o.err, "P.BRK: Fejl under læsning af fil\n");
  EXPECT_EQ(o.out, "");
}

TEST_F(BatchTest, SeveralFilesEachHeadedByItsName) {
  put_source("A.BRK", {"      STOP"});
  put_source("B.BRK", {"      HOP #"});
  const BatchOutcome o = batch({"asm", "A", "MANGLER.BRK", "B.BRK", "A.BRK"});
  EXPECT_EQ(o.status, batch_status::kNoFile);  // the worst: a file that cannot be read
  EXPECT_EQ(o.out,
            "A.BRK:\n  0    256  STOP   0\n\n"
            "MANGLER.BRK:\n\n"
            "B.BRK:\n\n"
            "A.BRK:\n  0    256  STOP   0\n");
  EXPECT_EQ(lines_of(o.err),
            (std::vector<std::string>{"MANGLER.BRK: Fil findes ikke",
                                      "B.BRK:1:11: Ulovligt tegn", "      HOP #",
                                      "          ^"}));
}

TEST_F(BatchTest, ANameWithoutExtensionReadsTheBrkFileAsLoadDoes) {
  put_source("sub/PROG.BRK", {"      STOP"});
  const BatchOutcome o = batch({"asm", "sub/PROG"});
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.out, "  0    256  STOP   0\n");
}

// A file from a modern editor is read as Load reads it: UTF-8, LF, "?" with a warning.
TEST_F(BatchTest, Utf8FilesAreReadWithAWarningForWhatTheCodePageLacks) {
  dir.put("\u00d8VELSE.BRK", "; \u20ac\nl\u00f8kke: HENT \u00e6ble\n  HOP L\u00d8KKE\n\u00c6BLE = -1\n");
  const BatchOutcome o = batch({"asm", "ØVELSE.BRK"});
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.err, "ØVELSE.BRK: advarsel: Nogle tegn i filen findes ikke i BREKO: vist som ?\n");
  EXPECT_EQ(o.out,
            "  0    543  HENT  31\n"
            "  1   2560  HOP    0\n"
            " 31     -1  **** 255\n");
}

TEST_F(BatchTest, LoadsLimitsCutTheTextWithWarnings) {
  // 202 lines, one of them longer than 22 characters: lines 0..200 are assembled, cut.
  std::string bytes = "      HENT 5          ;;;; comment cut off here\r\n";
  for (int i = 1; i < 202; ++i) bytes += "      STOP\r\n";
  dir.put("LANG.BRK", bytes);
  const BatchOutcome o = batch({"asm", "LANG.BRK"});
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.err,
            "LANG.BRK: advarsel: Filen er for lang. Alt efter linie 200 ignoreret.\n"
            "LANG.BRK: advarsel: Lange linier i filen er ikke fuldt indlæst\n");
  const std::vector<std::string> lines = lines_of(o.out);
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines[0], "  0    517  HENT   5");
  EXPECT_EQ(lines[200], "200    256  STOP   0");
}

}  // namespace
}  // namespace breko::testing
