// The command line of batch mode: the help and its worked examples, and the mistakes that end
// with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch.h"
#include "batch_fixture.h"

namespace breko::testing {
namespace {

using ::testing::HasSubstr;

// One help text serves all three commands: each round looks for the same usage lines, whichever
// command asked. Help is ordinary output, so it goes to standard output with status 0 and leaves
// standard error empty.
TEST_F(BatchTest, HelpDescribesTheCommandsInDanishWithExamples) {
  for (const char* command : {"asm", "run", "test"}) {
    const BatchOutcome o = batch({command, "--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_THAT(o.out, HasSubstr("Brug: breko asm [--liste] FIL...\n"
                                 "      breko run [--max-steps N] [--trace SPOR] FIL...\n"
                                 "      breko test [--max-steps N] [--vis-alle] [--format F] "
                                 "[--ud MAPPE] [--ens]\n"
                                 "                 [TILFÆLDE] FIL...\n"));
    // The limit stands in the help as plain text. The run tests expect the same 1000000 when
    // --max-steps is not given, so the two must change together.
    EXPECT_THAT(o.out, HasSubstr("--max-steps N   stop kørslen efter N ordrer (standard 1000000)"));
    EXPECT_THAT(o.out, HasSubstr("Eksempel med test"));
  }
  // This test writes no X.BRK, so status 0 shows that -h counts even after a file name, and that
  // the help comes instead of a run.
  EXPECT_EQ(batch({"run", "X.BRK", "-h"}).status, 0);
}

// The help's lines between `from` and the next line that starts a command, with the two blanks
// of the example's indentation removed.
std::vector<std::string> example_lines(const std::string& help, std::string_view from) {
  std::vector<std::string> lines;
  // `from` must end with its line feed, so that the rest begins at the start of a line. When it is
  // not found the result is empty, which the caller has to check.
  const std::size_t start = help.find(from);
  if (start == std::string::npos) return lines;
  for (const std::string& line : lines_of(help.substr(start + from.size()))) {
    // A line without the two blanks ends the example, an empty one included, and so does the next
    // "  $" command, which is indented like the rest.
    if (!line.starts_with("  ") || line.starts_with("  $")) break;
    lines.push_back(line.substr(2));
  }
  return lines;
}

// The help's examples are what the program does.
TEST_F(BatchTest, TheHelpsExamplesHold) {
  const std::string help = batch({"test", "--help"}).out;
  const std::filesystem::path source = BREKO_SOURCE_DIR;

  // Rooted at the source tree, so that the path examples/INDUD.BRK can be given just as the help
  // writes it.
  HostFileSystem source_tree{source};
  const BatchOutcome run = batch({"run", "examples/INDUD.BRK"}, "19\n23\n", source_tree);
  EXPECT_EQ(run.status, 0);
  // The two blanks are put once before each stream, so this matches only while the run writes one
  // line to each of them.
  EXPECT_THAT(help, HasSubstr("| breko run examples/INDUD.BRK\n  " + run.out + "  " + run.err));

  // The cases file as the help shows it, beside copies of the examples.
  const std::vector<std::string> cases =
      example_lines(help, "i mappen examples, hvor filen GANGE.TST indeholder:\n");
  // Stops here if the heading in the help was reworded, since the rest would otherwise run on an
  // empty cases file.
  ASSERT_EQ(cases.size(), 5u) << help;
  std::string bytes;
  for (const std::string& line : cases) bytes += line + "\n";
  dir.put("GANGE.TST", bytes);
  for (const char* name : {"GANGE.BRK", "INDUD.BRK"})
    std::filesystem::copy_file(source / "examples" / name, dir.path() / name);
  const BatchOutcome test = batch({"test", "GANGE.TST", "GANGE.BRK", "INDUD.BRK"});
  // Rebuilds the whole transcript as the help prints it: the command, its indented output, then
  // the status as echo shows it. One comparison then covers text, order and status.
  std::string shown = "  $ breko test GANGE.TST GANGE.BRK INDUD.BRK\n";
  for (const std::string& line : lines_of(test.out)) shown += "  " + line + "\n";
  shown += "  $ echo $?\n  " + std::to_string(test.status) + "\n";
  EXPECT_THAT(help, HasSubstr(shown));
  // The example includes a case that fails, so this status is the expected end and not a fault of
  // the run.
  EXPECT_EQ(test.status, batch_status::kCaseFailed);
  EXPECT_EQ(test.err, "");
}

TEST_F(BatchTest, CommandLineMistakesEndWithStatus2) {
  // P.BRK exists and would assemble, so the rows that name it fail on their arguments alone.
  put_source("P.BRK", {"      STOP"});
  // Each row pairs the arguments with all of standard error. The hint names the command that was
  // typed, or plain 'breko --help' when the command itself is unknown.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run"}, "breko: filnavn mangler\nPrøv 'breko run --help'.\n"},
      {{"test"}, "breko: filen med testtilfælde mangler\nPrøv 'breko test --help'.\n"},
      {{"test", "C.TST"}, "breko: filnavn mangler\nPrøv 'breko test --help'.\n"},
      {{"run", "--bogus", "P.BRK"}, "breko: ukendt tilvalg: --bogus\nPrøv 'breko run --help'.\n"},
      {{"run", "--vis-alle", "P.BRK"},
       "breko: ukendt tilvalg: --vis-alle\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps"},
       "breko: --max-steps mangler et tal\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps", "0"},
       "breko: --max-steps skal være et helt tal fra 1: 0\nPrøv 'breko run --help'.\n"},
      {{"run", "P.BRK", "--max-steps=1e6"},
       "breko: --max-steps skal være et helt tal fra 1: 1e6\nPrøv 'breko run --help'.\n"},
      {{"asm", "P.BRK", "--max-steps", "5"},
       "breko: --max-steps hører kun til run og test\nPrøv 'breko asm --help'.\n"},
      {{"run", "P.BRK", "--trace"},
       "breko: --trace mangler et filnavn (eller - for standard-fejl)\nPrøv 'breko run --help'.\n"},
      {{"test", "--trace=-", "C.TST", "P.BRK"},
       "breko: --trace hører kun til run\nPrøv 'breko test --help'.\n"},
      // What was typed is shown, never acted on by the terminal.
      {{"run", "--\x1b]0;x\x07", "P.BRK"},
       "breko: ukendt tilvalg: --\\x1b]0;x\\x07\nPrøv 'breko run --help'.\n"},
      {{"frob"}, "breko: ukendt kommando: frob\nPrøv 'breko --help'.\n"},
  };
  for (const auto& [args, err] : cases) {
    const BatchOutcome o = batch(args);
    // The status is the one for a missing file too, so only the text below tells the mistakes
    // apart.
    EXPECT_EQ(o.status, batch_status::kNoFile) << args.back();
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(BatchTest, AfterDoubleDashANameMayBeginWithADash) {
  // Without the "--" a word that begins with a dash is read as an option, as --bogus is in the
  // table above.
  put_source("-P.BRK", {"      STOP"});
  const BatchOutcome o = batch({"run", "--", "-P.BRK"});
  EXPECT_EQ(o.status, 0);
  // STOP itself counts as an executed order, and P has already moved past cell 0 when it ends the
  // run: hence P = 1 and one order.
  EXPECT_EQ(o.err, "Maskinkodeprogram afsluttet (STOP): A = 0, P = 1, udførte ordrer: 1\n");
}

}  // namespace
}  // namespace breko::testing
