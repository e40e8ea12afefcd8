// breko test on a small class: tests/batch/class holds one exercise's cases (OPGAVE.TST, the
// average of two numbers) and six pupils' programs, one for each way a program can fare.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "batch/batch.h"
#include "batch/batch_test.h"
#include "batch_fixture.h"
#include "support/temp_directory.h"

namespace breko::testing {
namespace {

using ::testing::HasSubstr;

// The tests run `breko test` in process through batch() and compare status, table text and JSON
// with what these programs must give. The order here is relied on: the table lists the programs in
// it and the JSON test reads files[0] to files[5] by position, so files[2] is ENDELOES.BRK.
// Another program would also change the totals, now 6 files × 5 cases = 30.
const std::vector<std::string> kClass = {"RIGTIG.BRK", "FORKERT.BRK", "ENDELOES.BRK",
                                         "FEJL.BRK",   "DIVNUL.BRK",  "MERE.BRK"};

// Reads the whole file in binary mode, so line ends reach the caller as they are stored. A file
// that cannot be opened gives an empty string rather than an error; the JSON parse or the text
// comparison that follows is what then fails.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Adds a second file system to BatchTest's temporary one: calls that pass class_folder read the
// exercise in the source tree, while dir.put, put_source and batch calls without a file system
// work on the fixture's own directory.
class ClassTest : public BatchTest {
 protected:
  // Puts the options before the cases file and the programs after it, with nothing on standard
  // input. An empty option list gives the plain table.
  BatchOutcome test(std::vector<std::string> options) {
    std::vector<std::string> args = {"test"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("OPGAVE.TST");
    args.insert(args.end(), kClass.begin(), kClass.end());
    return batch(args, "", class_folder);
  }
  HostFileSystem class_folder{std::filesystem::path(BREKO_SOURCE_DIR) / "tests/batch/class"};
};

// The passed cases add up as 5 + 1 + 0 + 0 + 0 + 0 = 6 of 30, and a program that cannot be
// assembled still counts its five cases in the total. ENDELOES.BRK fails although it wrote the
// expected 5, because a case passes only if the program also stops. The name column is as wide as
// the longest name, ENDELOES.BRK, plus two blanks.
TEST_F(ClassTest, OneLinePerPupilWithTheFirstFailingCase) {
  const BatchOutcome o = test({});
  EXPECT_EQ(o.status, batch_status::kCaseFailed);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "RIGTIG.BRK    5/5  bestået\n"
            "FORKERT.BRK   1/5  tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
            "ENDELOES.BRK  0/5  tilfælde 1 (4 6 => 5): stoppede ikke efter 1000000 ordrer (havde skrevet 5)\n"
            "FEJL.BRK      0/5  kan ikke assembleres: 13:5: Konstanter defineres med \"=\" alene\n"
            "DIVNUL.BRK    0/5  tilfælde 1 (4 6 => 5): DIV. MED 0\n"
            "MERE.BRK      0/5  tilfælde 1 (4 6 => 5): ventede mere input\n"
            "Bestået: 1 af 6 filer, 6 af 30 tilfælde\n");
}

TEST_F(ClassTest, EveryCaseOnRequest) {
  const BatchOutcome o = test({"--vis-alle"});
  // The expected text runs on into the next program's name, which proves that the list ends after
  // case 5. FORKERT.BRK writes the sum instead of the average, so it passes only where both are
  // equal: 100 + -100 = 0.
  EXPECT_THAT(o.out, HasSubstr("FORKERT.BRK   1/5  tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                               "    tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                               "    tilfælde 2 (-3 7 => 2): ventede 2, fik 4\n"
                               "    tilfælde 3 (10 10 => 10): ventede 10, fik 20\n"
                               "    tilfælde 4 (0 1 => 0): ventede 0, fik 1\n"
                               "    tilfælde 5 (100 -100 => 0): bestået\n"
                               "ENDELOES.BRK"));
  // The "maks 1000" line holds for the last case only.
  EXPECT_THAT(o.out,
              HasSubstr("    tilfælde 4 (0 1 => 0): stoppede ikke efter 1000000 ordrer (havde skrevet 0)\n"
                        "    tilfælde 5 (100 -100 => 0): stoppede ikke efter 1000 ordrer (havde skrevet 0)\n"));
}

TEST_F(ClassTest, TheSameResultAsJson) {
  const BatchOutcome o = test({"--json"});
  EXPECT_EQ(o.status, batch_status::kCaseFailed);
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["cases_file"], "OPGAVE.TST");
  EXPECT_EQ(j["status"], 6);
  EXPECT_EQ(j["files_passed"], 1);
  EXPECT_EQ(j["cases_passed"], 6);
  EXPECT_EQ(j["cases_total"], 30);
  // Must stop the test on a wrong count, since the loop and the lookups below index into the array
  // by position.
  ASSERT_EQ(j["files"].size(), kClass.size());
  for (std::size_t i = 0; i < kClass.size(); ++i) {
    EXPECT_EQ(j["files"][i]["file"], kClass[i]);
    EXPECT_EQ(j["files"][i]["total"], 5);
    // Holds for FEJL.BRK too: a program that was never run still has an entry for each case.
    EXPECT_EQ(j["files"][i]["cases"].size(), 5u);
  }
  const nlohmann::json& right = j["files"][0];
  EXPECT_EQ(right["passed"], 5);
  EXPECT_TRUE(right["error"].is_null());
  // The case is compared as a whole object, so a field added, removed or renamed in the JSON fails
  // here and has to be changed here as well. The case's "line" is its line in the cases file,
  // which is why the second case has 3 and not 2.
  EXPECT_EQ(right["cases"][1],
            nlohmann::json::parse(R"({"line": 3, "name": "", "points": 1, "hidden": false,
                                      "input": [-3, 7], "expected": [2], "output": [2],
                                      "output_count": 1, "end": "stop", "steps": 8,
                                      "inputs_read": 2, "wrapped": false, "doubtful": false,
                                      "passed": true, "message": "bestået"})"));
  EXPECT_EQ(j["version"], kTestJsonVersion);
  const nlohmann::json& wrong = j["files"][1]["cases"][0];
  EXPECT_EQ(wrong["output"], nlohmann::json::parse("[10]"));
  EXPECT_EQ(wrong["message"], "ventede 5, fik 10");
  // The last case has its own limit of 1000, and the step count reported is exactly that limit,
  // not one more.
  EXPECT_EQ(j["files"][2]["cases"][4]["end"], "step_limit");
  EXPECT_EQ(j["files"][2]["cases"][4]["steps"], 1000);
  // The same place that the table writes as 13:5, here split into line and column so that a reader
  // of the JSON need not take the message apart.
  EXPECT_EQ(j["files"][3]["error"],
            nlohmann::json::parse(R"({"kind": "assembly", "line": 13, "column": 5,
                                      "message": "Konstanter defineres med \"=\" alene"})"));
  EXPECT_EQ(j["files"][4]["cases"][0]["end"], "division_by_zero");
  EXPECT_EQ(j["files"][5]["cases"][0]["end"], "input_ended");
}

TEST_F(ClassTest, AProgramThatCannotBeReadIsReportedAndEndsWithStatus2) {
  const BatchOutcome o = batch({"test", "OPGAVE.TST", "RIGTIG.BRK", "VAEK.BRK"}, "", class_folder);
  // The unreadable file decides the status even though the other program passed everything, and
  // its five cases still count: 2 × 5 = 10.
  EXPECT_EQ(o.status, batch_status::kNoFile);
  EXPECT_EQ(o.out,
            "RIGTIG.BRK  5/5  bestået\n"
            "VAEK.BRK    0/5  kan ikke læses: Fil findes ikke\n"
            "Bestået: 1 af 2 filer, 5 af 10 tilfælde\n");
  // Given without extension, the name is reported with the .BRK that was added to find the file.
  const nlohmann::json j =
      nlohmann::json::parse(batch({"test", "--json", "OPGAVE.TST", "VAEK"}, "", class_folder).out);
  EXPECT_EQ(j["files"][0]["error"]["kind"], "read");
  EXPECT_EQ(j["files"][0]["file"], "VAEK.BRK");
}

// A cases file that is no cases file stops before any program runs: status 1, or 2 when it
// cannot be read.
TEST_F(BatchTest, ACasesFileWithAMistakeIsReportedWithItsLineAndColumn) {
  // A program that assembles, so the errors below can only come from the cases file.
  put_source("P.BRK", {"      STOP"});
  // Columns count from 1 and point at the offending word: in " 1 => x2" the leading blank makes x2
  // start in column 7. Something missing at the end is placed just after the last character, so "1
  // 2 3" gives column 6, and a line too long is marked at its first character over the limit,
  // 1001. The escape character must come out as the text \x1b, not as a control code sent to the
  // terminal. A file without cases has no position to give, only its name.
  const std::pair<std::string, std::string> cases[] = {
      {"1 2 3\n", "C.TST:1:6: => mangler mellem tallene til IND og dem, UD skal skrive\n"},
      {"; kun en kommentar\n\n", "C.TST: filen har ingen testtilfælde\n"},
      {"1 => 2\n 1 => x2\n", "C.TST:2:7: ventede et helt tal fra -32768 til 32767, ikke x2\n"},
      {"40000 => 1\n", "C.TST:1:1: ventede et helt tal fra -32768 til 32767, ikke 40000\n"},
      {"1 => 2 => 3\n", "C.TST:1:8: => står to gange\n"},
      {"maks 0\n1 => 1\n", "C.TST:1:6: efter maks skal stå ét helt tal fra 1\n"},
      {"maks\n", "C.TST:1:1: efter maks skal stå ét helt tal fra 1\n"},
      {"1 => \x1b[2J\n", "C.TST:1:6: ventede et helt tal fra -32768 til 32767, ikke \\x1b[2J\n"},
      {std::string(1001, ' ') + "1 => 1\n", "C.TST:1:1001: linien er for lang (højst 1000 tegn)\n"},
  };
  for (const auto& [text, err] : cases) {
    dir.put("C.TST", text);
    const BatchOutcome o = batch({"test", "C.TST", "P.BRK"});
    EXPECT_EQ(o.status, batch_status::kAssemblyError) << text;
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
  }
  // A missing cases file has a status of its own, different from that of a file with a mistake in
  // it.
  const BatchOutcome missing = batch({"test", "INGEN.TST", "P.BRK"});
  EXPECT_EQ(missing.status, batch_status::kNoFile);
  EXPECT_EQ(missing.err, "INGEN.TST: Fil findes ikke\n");
}

// The faults a teacher met on a real class, each by its reproduction.
TEST_F(ClassTest, LoadWarningsStandInTheFilesLineAndJsonNotOnStandardError) {
  const BatchOutcome o = batch({"test", "OPGAVE.TST", "LANG.BRK"}, "", class_folder);
  EXPECT_EQ(o.err, "");
  // The line end in the expected text shows that the warning closes the program's line, after the
  // assembly error.
  EXPECT_THAT(o.out, HasSubstr("LANG.BRK  0/5  kan ikke assembleres: 9:24: \":\" eller \"=\" "
                               "forventet; advarsel: Lange linier i filen er ikke fuldt indlæst\n"));
  const nlohmann::json j =
      nlohmann::json::parse(batch({"test", "--json", "OPGAVE.TST", "LANG"}, "", class_folder).out);
  EXPECT_EQ(j["files"][0]["warnings"],
            nlohmann::json::parse(R"(["advarsel: Lange linier i filen er ikke fuldt indlæst"])"));
}

// A multiplication by repeated addition that tests its counter at the end passes "9 0 => 0" only
// because the counter wraps round: passed, but flagged in the table, --vis-alle and JSON.
TEST_F(ClassTest, APassByWrapAroundIsFlagged) {
  const BatchOutcome o =
      batch({"test", "--vis-alle", "GANGE.TST", "GANGE1.BRK"}, "", class_folder);
  // A doubtful pass is still a pass: the status is that of a run without failures, and the file
  // counts as passed in the last line.
  EXPECT_EQ(o.status, batch_status::kStopped);
  EXPECT_EQ(o.out,
            "GANGE1.BRK  3/3  bestået (!) tilfælde 2 (nul: 9 0 => 0): A løb over ±32767\n"
            "    tilfælde 1 (lille: 3 4 => 12): bestået\n"
            "    tilfælde 2 (nul: 9 0 => 0): bestået, men A løb over ±32767\n"
            "    tilfælde 3 (stor: 100 100 => 10000): bestået\n"
            "Bestået: 1 af 1 filer, 3 af 3 tilfælde\n");
  // --format=json is the other spelling of --json.
  const nlohmann::json j = nlohmann::json::parse(
      batch({"test", "--format=json", "GANGE.TST", "GANGE1.BRK"}, "", class_folder).out);
  const nlohmann::json& nul = j["files"][0]["cases"][1];
  // 524291 is 8 × 65536 + 3, which fits a counter that runs through all 65536 values of a 16-bit
  // word before it is zero again. It lies below the 1000000 orders at which ENDELOES.BRK is
  // stopped; a limit under it would end the case before its answer was complete.
  EXPECT_EQ(nul["steps"], 524291);
  EXPECT_EQ(nul["wrapped"], true);
  EXPECT_EQ(nul["doubtful"], true);
  EXPECT_EQ(nul["inputs_read"], 2);
  EXPECT_EQ(j["files"][0]["points"], 6);
}

// The guide's teacher chapter shows this run: its example is what the program writes.
TEST_F(ClassTest, TheGuidesExampleIsWhatTheProgramWrites) {
  // The expected passage is put together from the real cases file, the command line and a fresh
  // run, each line indented by four blanks as in a Markdown code block. It must stand in the guide
  // unbroken, so a change to GANGE.TST, GANGE1.BRK or the wording of the output calls for the same
  // change in the guide.
  const std::string guide = read_file(std::filesystem::path(BREKO_SOURCE_DIR) / "docs/vejledning.md");
  std::string shown;
  for (const std::string& line : lines_of(read_file(std::filesystem::path(BREKO_SOURCE_DIR) /
                                                    "tests/batch/class/GANGE.TST")))
    shown += "    " + line + "\n";
  shown += "    $ breko test --vis-alle GANGE.TST GANGE1.BRK\n";
  for (const std::string& line :
       lines_of(batch({"test", "--vis-alle", "GANGE.TST", "GANGE1.BRK"}, "", class_folder).out))
    shown += "    " + line + "\n";
  EXPECT_THAT(guide, HasSubstr(shown));
}

TEST_F(ClassTest, ForbiddenAndRequiredInstructionsFailAProgramWithTheReason) {
  const BatchOutcome o = batch({"test", "GANGE.TST", "GANGE2.BRK"}, "", class_folder);
  EXPECT_EQ(o.status, batch_status::kCaseFailed);
  // The two totals part here: all three cases pass, yet the file does not, because the forbidden
  // instruction fails the program as a whole.
  EXPECT_EQ(o.out, "GANGE2.BRK  3/3  bruger MULT, som er forbudt\n"
                   "Bestået: 0 af 1 filer, 3 af 3 tilfælde\n");
  // This program writes 4 + 6 = 10 where 5 is expected, so it both fails its case and lacks DIV.
  // The line must give the missing instruction as the reason, not the wrong number.
  dir.put("K.TST", "kræv DIV\n4 6 => 5\n");
  put_source("P.BRK", {"      IND X", "      IND Y", "      HENT X", "      ADD Y", "      GEM X",
                       "      UD X", "      STOP", "X = 0", "Y = 0"});
  EXPECT_THAT(batch({"test", "K.TST", "P.BRK"}).out,
              HasSubstr("P.BRK  0/1  kræver DIV, som programmet ikke bruger\n"));
}

TEST_F(ClassTest, TheSameProgramUnderOtherNamesIsGroupedADifferentOneIsNot) {
  const BatchOutcome o = batch({"test", "--ens", "GANGE.TST", "GANGE1.BRK", "GANGE2.BRK",
                                "GANGE3.BRK", "RIGTIG.BRK"}, "", class_folder);
  // Only programs with a match are listed, so GANGE2.BRK and RIGTIG.BRK are left out. The groups
  // come last in the output, after the totals.
  EXPECT_THAT(o.out, ::testing::EndsWith("Ens programmer:\n  GANGE1.BRK GANGE3.BRK\n"));
  EXPECT_THAT(batch({"test", "--ens", "GANGE.TST", "GANGE1.BRK", "GANGE2.BRK"}, "", class_folder).out,
              ::testing::EndsWith("Ens programmer: ingen\n"));
}

TEST_F(ClassTest, AProgramFileCarriesItsOwnCasesAndAFolderStandsForItsPrograms) {
  // No cases file is named here, so the three cases come from OPGAVE.BRK itself.
  const BatchOutcome own = batch({"test", "--vis-alle", "OPGAVE.BRK"}, "", class_folder);
  EXPECT_EQ(own.out, "OPGAVE.BRK  0/3  tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                     "    tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                     "    tilfælde 2 (to negative: -3 -7 => -5): ventede -5, fik -10\n"
                     "    tilfælde 3 (0 1 => 0): ventede 0, fik 1\n"
                     "Bestået: 0 af 1 filer, 0 af 3 tilfælde\n");
  // With no cases at all, 0 of 0 must not count as passed.
  EXPECT_EQ(batch({"test", "TOM.BRK"}, "", class_folder).out,
            "TOM.BRK  0/0  programmet er tomt: ingen ordrer\nBestået: 0 af 1 filer, 0 af 0 tilfælde\n");
  // Rooted one level up, so that "class" can be given as a folder and the names in the table carry
  // it as a prefix.
  HostFileSystem above{std::filesystem::path(BREKO_SOURCE_DIR) / "tests/batch"};
  const BatchOutcome folder = batch({"test", "class/OPGAVE.TST", "class"}, "", above);
  EXPECT_THAT(folder.out, HasSubstr("class/DIVNUL.BRK"));
  // The padding follows the longest name in the folder, class/ENDELOES.BRK with 18 characters,
  // plus two. A program with a longer name added to the folder would shift this column.
  EXPECT_THAT(folder.out, HasSubstr("class/TOM.BRK       0/5  programmet er tomt: ingen ordrer\n"));
  // Inside a folder DIVNUL.BRK comes before RIGTIG.BRK, the reverse of their order in kClass.
  EXPECT_LT(folder.out.find("class/DIVNUL.BRK"), folder.out.find("class/RIGTIG.BRK"));
}

TEST_F(ClassTest, CasesFromStandardInputAndCasesWithoutALimitInTheMessage) {
  // The "-" takes the cases from standard input, batch's second argument. Its lines end in CR LF,
  // and the CR must not be taken as part of the last number.
  const BatchOutcome o = batch({"test", "-", "RIGTIG.BRK"}, "4 6 => 5\r\n1 3 => 2\n", class_folder);
  EXPECT_EQ(o.out, "RIGTIG.BRK  2/2  bestået\nBestået: 1 af 1 filer, 2 af 2 tilfælde\n");
}

// Gradescope's results.json: the fields its autograder reads, checked against that list.
TEST_F(ClassTest, GradescopeResultsOnePerPupil) {
  TempDirectory out;
  HostFileSystem out_files{out.path()};
  // The inputs are named by their full path because the run works in the temporary directory,
  // where the relative "resultater" is then created. That keeps the source tree free of results.
  const std::string cls = (std::filesystem::path(BREKO_SOURCE_DIR) / "tests/batch/class").string();
  const BatchOutcome o = batch({"test", "--format", "gradescope", "--ud", "resultater",
                                cls + "/GANGE.TST", cls + "/GANGE1.BRK", cls + "/GANGE2.BRK"},
                               "", out_files);
  EXPECT_EQ(o.status, batch_status::kCaseFailed) << o.err;
  // These sets are the names allowed, not the names required: a key outside them fails the test,
  // while a listed one may be absent unless it is looked up below.
  const std::set<std::string> top = {"score", "max_score", "output", "visibility",
                                     "stdout_visibility", "tests"};
  const std::set<std::string> test_fields = {"name",       "score",  "max_score", "output",
                                             "visibility", "number", "tags",      "status"};
  const std::set<std::string> visibilities = {"visible", "hidden", "after_due_date",
                                              "after_published"};
  // Each program gets a folder named after it without the extension, holding its own results.json.
  for (const char* pupil : {"GANGE1", "GANGE2"}) {
    const nlohmann::json j = nlohmann::json::parse(
        read_file(out.path() / "resultater" / pupil / "results.json"));
    for (const auto& [key, value] : j.items()) EXPECT_TRUE(top.contains(key)) << key;
    EXPECT_TRUE(j["score"].is_number());
    EXPECT_TRUE(visibilities.contains(j["visibility"]));
    for (const nlohmann::json& t : j["tests"]) {
      for (const auto& [key, value] : t.items()) EXPECT_TRUE(test_fields.contains(key)) << key;
      EXPECT_TRUE(visibilities.contains(t["visibility"]));
      EXPECT_TRUE(t["status"] == "passed" || t["status"] == "failed");
      EXPECT_TRUE(t["number"].is_string());
      EXPECT_TRUE(t["tags"].is_array());
    }
  }
  const nlohmann::json one =
      nlohmann::json::parse(read_file(out.path() / "resultater/GANGE1/results.json"));
  // The score counts points, not cases: three cases give 6, and the pass by wrap-around keeps its
  // points.
  EXPECT_EQ(one["score"], 6);
  EXPECT_EQ(one["max_score"], 6);
  EXPECT_EQ(one["tests"][2]["visibility"], "hidden");
  EXPECT_EQ(one["tests"][1]["output"], "bestået, men A løb over ±32767");
  const nlohmann::json two =
      nlohmann::json::parse(read_file(out.path() / "resultater/GANGE2/results.json"));
  // The forbidden MULT takes away the whole score although the three cases pass, and the reason
  // stands in the last test entry.
  EXPECT_EQ(two["score"], 0);
  EXPECT_EQ(two["tests"].back()["output"], "bruger MULT, som er forbudt");
}

}  // namespace
}  // namespace breko::testing
