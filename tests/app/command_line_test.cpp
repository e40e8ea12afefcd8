// The command line of batch mode: the help, and the mistakes that end with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/batch.h"
#include "batch_fixture.h"

namespace breko::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(BatchTest, HelpDescribesBothCommandsInDanishWithAnExample) {
  for (const char* command : {"asm", "run"}) {
    const BatchOutcome o = batch({command, "--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_THAT(o.out, HasSubstr("Brug: breko asm FIL\n      breko run FIL [--max-steps N]\n"));
    EXPECT_THAT(o.out, HasSubstr("--max-steps N   stop kørslen efter N ordrer (standard 1000000)"));
    EXPECT_THAT(o.out, HasSubstr("Eksempel:"));
  }
  // The help flag counts after a file name too; this test puts no X.BRK, so status 0 comes from
  // the help and not from a run.
  EXPECT_EQ(batch({"run", "X.BRK", "-h"}).status, 0);
}

// The help's example is what the program does.
TEST_F(BatchTest, TheHelpsExampleHolds) {
  // The example lies in the source tree, so the run gets a file system rooted there instead of the
  // one the fixture would use.
  HostFileSystem source_tree{std::filesystem::path(BREKO_SOURCE_DIR)};
  const BatchOutcome o = batch({"run", "examples/INDUD.BRK"}, "19\n23\n", source_tree);
  const std::string help = batch({"run", "--help"}).out;
  EXPECT_EQ(o.status, 0);
  // Both outputs end their own lines, so the two blanks before each are the help's indent: the
  // numbers 19 and 23 must appear as "  42" right below the command, with the closing message on
  // the line after it.
  EXPECT_THAT(help, HasSubstr("| breko run examples/INDUD.BRK\n  " + o.out + "  " + o.err));
}

TEST_F(BatchTest, CommandLineMistakesEndWithStatus2) {
  // P.BRK is there and would run, so the status below comes from the arguments and not from a
  // missing or faulty program.
  put_source("P.BRK", {"      STOP"});
  // Each case pairs the arguments with the whole error text, whose hint names the command that was
  // typed. The count is refused both as a separate word and after "=": 0 is below the minimum, and
  // 1e6 is not written as a whole number.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run"}, "breko: filnavn mangler\nPrøv 'breko run --help'.\n"},
      {{"asm", "P.BRK", "Q.BRK"}, "breko: for mange argumenter\nPrøv 'breko asm --help'.\n"},
      {{"run", "--bogus", "P.BRK"}, "breko: ukendt tilvalg: --bogus\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps"}, "breko: --max-steps mangler et tal\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps", "0"},
       "breko: --max-steps skal være et helt tal fra 1: 0\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps=1e6"},
       "breko: --max-steps skal være et helt tal fra 1: 1e6\nPrøv 'breko run --help'.\n"},
      {{"asm", "P.BRK", "--max-steps", "5"},
       "breko: --max-steps hører kun til run\nPrøv 'breko asm --help'.\n"},
  };
  for (const auto& [args, err] : cases) {
    const BatchOutcome o = batch(args);
    EXPECT_EQ(o.status, batch_status::kNoFile) << args.back();
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(BatchTest, AfterDoubleDashANameMayBeginWithADash) {
  put_source("-P.BRK", {"      STOP"});
  const BatchOutcome o = batch({"run", "--", "-P.BRK"});
  EXPECT_EQ(o.status, 0);
  // STOP is itself counted: the one order in cell 0 leaves P at 1 and the count at 1, with A still
  // 0.
  EXPECT_EQ(o.err, "Maskinkodeprogram afsluttet (STOP): A = 0, P = 1, udførte ordrer: 1\n");
}

}  // namespace
}  // namespace breko::testing
