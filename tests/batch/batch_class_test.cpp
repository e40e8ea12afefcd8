// breko test on a small class: tests/batch/class holds one exercise's cases (OPGAVE.TST, the
// average of two numbers) and six pupils' programs, one for each way a program can fare.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "batch/batch.h"
#include "batch/batch_test.h"
#include "batch_fixture.h"

namespace breko::testing {
namespace {

using ::testing::HasSubstr;

const std::vector<std::string> kClass = {"RIGTIG.BRK", "FORKERT.BRK", "ENDELOES.BRK",
                                         "FEJL.BRK",   "DIVNUL.BRK",  "MERE.BRK"};

class ClassTest : public BatchTest {
 protected:
  BatchOutcome test(std::vector<std::string> options) {
    std::vector<std::string> args = {"test"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("OPGAVE.TST");
    args.insert(args.end(), kClass.begin(), kClass.end());
    return batch(args, "", class_folder);
  }
  HostFileSystem class_folder{std::filesystem::path(BREKO_SOURCE_DIR) / "tests/batch/class"};
};

TEST_F(ClassTest, OneLinePerPupilWithTheFirstFailingCase) {
  const BatchOutcome o = test({});
  EXPECT_EQ(o.status, batch_status::kCaseFailed);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "RIGTIG.BRK    5/5  bestået\n"
            "FORKERT.BRK   1/5  tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
            "ENDELOES.BRK  0/5  tilfælde 1 (4 6 => 5): stoppede ikke efter 1000000 ordrer\n"
            "FEJL.BRK      0/5  kan ikke assembleres: 13:5: Konstanter defineres med \"=\" alene\n"
            "DIVNUL.BRK    0/5  tilfælde 1 (4 6 => 5): DIV. MED 0\n"
            "MERE.BRK      0/5  tilfælde 1 (4 6 => 5): ventede mere input\n"
            "Bestået: 1 af 6 filer, 6 af 30 tilfælde\n");
}

TEST_F(ClassTest, EveryCaseOnRequest) {
  const BatchOutcome o = test({"--vis-alle"});
  EXPECT_THAT(o.out, HasSubstr("FORKERT.BRK   1/5  tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                               "    tilfælde 1 (4 6 => 5): ventede 5, fik 10\n"
                               "    tilfælde 2 (-3 7 => 2): ventede 2, fik 4\n"
                               "    tilfælde 3 (10 10 => 10): ventede 10, fik 20\n"
                               "    tilfælde 4 (0 1 => 0): ventede 0, fik 1\n"
                               "    tilfælde 5 (100 -100 => 0): bestået\n"
                               "ENDELOES.BRK"));
  // The "maks 1000" line holds for the last case only.
  EXPECT_THAT(o.out,
              HasSubstr("    tilfælde 4 (0 1 => 0): stoppede ikke efter 1000000 ordrer\n"
                        "    tilfælde 5 (100 -100 => 0): stoppede ikke efter 1000 ordrer\n"));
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
  ASSERT_EQ(j["files"].size(), kClass.size());
  for (std::size_t i = 0; i < kClass.size(); ++i) {
    EXPECT_EQ(j["files"][i]["file"], kClass[i]);
    EXPECT_EQ(j["files"][i]["total"], 5);
    EXPECT_EQ(j["files"][i]["cases"].size(), 5u);
  }
  const nlohmann::json& right = j["files"][0];
  EXPECT_EQ(right["passed"], 5);
  EXPECT_TRUE(right["error"].is_null());
  EXPECT_EQ(right["cases"][1],
            nlohmann::json::parse(R"({"line": 3, "input": [-3, 7], "expected": [2], "output": [2],
                                      "output_count": 1, "end": "stop", "steps": 8,
                                      "passed": true, "message": "bestået"})"));
  const nlohmann::json& wrong = j["files"][1]["cases"][0];
  EXPECT_EQ(wrong["output"], nlohmann::json::parse("[10]"));
  EXPECT_EQ(wrong["message"], "ventede 5, fik 10");
  EXPECT_EQ(j["files"][2]["cases"][4]["end"], "step_limit");
  EXPECT_EQ(j["files"][2]["cases"][4]["steps"], 1000);
  EXPECT_EQ(j["files"][3]["error"],
            nlohmann::json::parse(R"({"kind": "assembly", "line": 13, "column": 5,
                                      "message": "Konstanter defineres med \"=\" alene"})"));
  EXPECT_EQ(j["files"][4]["cases"][0]["end"], "division_by_zero");
  EXPECT_EQ(j["files"][5]["cases"][0]["end"], "input_ended");
}

TEST_F(ClassTest, AProgramThatCannotBeReadIsReportedAndEndsWithStatus2) {
  const BatchOutcome o = batch({"test", "OPGAVE.TST", "RIGTIG.BRK", "VAEK.BRK"}, "", class_folder);
  EXPECT_EQ(o.status, batch_status::kNoFile);
  EXPECT_EQ(o.out,
            "RIGTIG.BRK  5/5  bestået\n"
            "VAEK.BRK    0/5  kan ikke læses: Fil findes ikke\n"
            "Bestået: 1 af 2 filer, 5 af 10 tilfælde\n");
  const nlohmann::json j =
      nlohmann::json::parse(batch({"test", "--json", "OPGAVE.TST", "VAEK"}, "", class_folder).out);
  EXPECT_EQ(j["files"][0]["error"]["kind"], "read");
  EXPECT_EQ(j["files"][0]["file"], "VAEK.BRK");
}

// A cases file that is no cases file stops before any program runs: status 1, or 2 when it
// cannot be read.
TEST_F(BatchTest, ACasesFileWithAMistakeIsReportedWithItsLineAndColumn) {
  put_source("P.BRK", {"      STOP"});
  const std::pair<std::string, std::string> cases[] = {
      {"1 2 3\n", "C.TST:1:6: => mangler mellem tallene til IND og dem, UD skal skrive\n"},
      {"; kun en kommentar\n\n", "C.TST: filen har ingen testtilfælde\n"},
      {"1 => 2\n 1 => x2\n", "C.TST:2:7: ventede et helt tal fra -32768 til 32767, ikke x2\n"},
      {"40000 => 1\n", "C.TST:1:1: ventede et helt tal fra -32768 til 32767, ikke 40000\n"},
      {"1 => 2 => 3\n", "C.TST:1:8: => står to gange\n"},
      {"maks 0\n1 => 1\n", "C.TST:1:6: efter maks skal stå ét helt tal fra 1\n"},
      {"maks\n", "C.TST:1:1: efter maks skal stå ét helt tal fra 1\n"},
      {"1 => \x1b[2J\n", "C.TST:1:6: ventede et helt tal fra -32768 til 32767, ikke \\x1b[2J\n"},
      {std::string(1001, ' ') + "1 => 1\n", "C.TST:1:1001: linien er for lang\n"},
  };
  for (const auto& [text, err] : cases) {
    dir.put("C.TST", text);
    const BatchOutcome o = batch({"test", "C.TST", "P.BRK"});
    EXPECT_EQ(o.status, batch_status::kAssemblyError) << text;
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
  }
  const BatchOutcome missing = batch({"test", "INGEN.TST", "P.BRK"});
  EXPECT_EQ(missing.status, batch_status::kNoFile);
  EXPECT_EQ(missing.err, "INGEN.TST: Fil findes ikke\n");
}

}  // namespace
}  // namespace breko::testing
