// The cases syntax and the run of a case, as breko test and the main menu's self-check share them.
#include "core/test_cases.h"

#include <gtest/gtest.h>

#include "core/assembly_run.h"
#include "core/translator.h"

namespace breko {
namespace {

// Builds an expected case for comparison with a parsed one. The defaults (no name, 1 point, not
// hidden) are what the parser gives a line that states none of these. `line` counts from 1 and is
// the line on which the case begins.
TestCase make_case(int line, std::vector<std::int32_t> in, std::vector<std::int32_t> out,
                   std::uint64_t steps, std::string name = {}, int points = 1,
                   bool hidden = false) {
  return {line, std::move(in), std::move(out), steps, std::move(name), points, hidden};
}

TEST(ParseCases, NumbersArrowsCommentsAndStepLimits) {
  const std::vector<std::string> lines = {
      "\xEF\xBB\xBF; opgave 3", "3 4=>12",       "",       "  => -5 +6 ; ingen IND", "MAKS 50",
      "-32768 32767 =>", "Maks 7 ; igen", "+0 => 0"};
  Cases cases;
  CasesError error;
  ASSERT_TRUE(parse_cases(lines, 99, cases, error)) << error.message;
  EXPECT_EQ(cases.cases, (std::vector<TestCase>{make_case(2, {3, 4}, {12}, 99),
                                                make_case(4, {}, {-5, 6}, 99),
                                                make_case(6, {-32768, 32767}, {}, 50),
                                                make_case(8, {0}, {0}, 7)}));
}

TEST(ParseCases, NamesPointsHiddenCasesContinuedLinesAndRules) {
  const std::vector<std::string> lines = {
      "lige tal: 4 6 => 5 point 2", "skjult 9 0 => 0", "SKJULT store tal: 1000 3 => 1001 POINT 3",
      "1 2 3 \\ ; fortsætter", "  4 5 => 15", "kræv MULT hop", "FORBYD div", "Ærlig navn: => 1"};
  Cases cases;
  CasesError error;
  ASSERT_TRUE(parse_cases(lines, 10, cases, error)) << error.message;
  EXPECT_EQ(cases.cases,
            (std::vector<TestCase>{make_case(1, {4, 6}, {5}, 10, "lige tal", 2),
                                   make_case(2, {9, 0}, {0}, 10, "", 1, true),
                                   make_case(3, {1000, 3}, {1001}, 10, "store tal", 3, true),
                                   make_case(4, {1, 2, 3, 4, 5}, {15}, 10),
                                   make_case(8, {}, {1}, 10, "Ærlig navn")}));
  // One kræv line may name several orders; each becomes a rule of its own with the same line
  // number.
  EXPECT_EQ(cases.rules, (std::vector<CaseRule>{{6, true, opcode::kMult},
                                                {6, true, opcode::kHop},
                                                {7, false, opcode::kDiv}}));
  // Hidden cases count too: 2 + 1 + 3 + 1 + 1 = 8.
  EXPECT_EQ(cases.max_points(), 8);
}

// Columns count from 1 and in characters, not bytes: GANGE stands at column 6 although the æ
// before it takes two bytes. Something missing at the end is placed one past the last character,
// as column 6 for "1 2 3". A mistake in a continued line is told at the line where it stands, not
// where the case began, and 0, 0 means the file as a whole.
TEST(ParseCases, MistakesAreToldWithLineAndColumn) {
  const std::pair<std::vector<std::string>, CasesError> cases[] = {
      {{"1 2 3"}, {1, 6, "=> mangler mellem tallene til IND og dem, UD skal skrive"}},
      {{"; kun en kommentar", ""}, {0, 0, "filen har ingen testtilfælde"}},
      {{"1 => 2", " 1 => x2"}, {2, 7, "ventede et helt tal fra -32768 til 32767, ikke x2"}},
      {{"1 => 2 => 3"}, {1, 8, "=> står to gange"}},
      {{"maks 0", "1 => 1"}, {1, 6, "efter maks skal stå ét helt tal fra 1"}},
      {{std::string(1001, ' ') + "1 => 1"}, {1, 1001, "linien er for lang (højst 1000 tegn)"}},
      {{"1 => 1 point x"}, {1, 14, "efter point skal stå ét helt tal fra 0 til 1000 sidst på linien"}},
      {{"kræv GANGE"}, {1, 6, "ventede en ordre som MULT, ikke GANGE"}},
      {{"forbyd"}, {1, 1, "efter forbyd skal stå en eller flere ordrer"}},
      {{" : 1 => 1"}, {1, 1, "navnet før : mangler"}},
      {{"1 2 \\", "3 => x"}, {2, 6, "ventede et helt tal fra -32768 til 32767, ikke x"}},
  };
  for (const auto& [lines, expected] : cases) {
    Cases parsed;
    CasesError error;
    EXPECT_FALSE(parse_cases(lines, 10, parsed, error)) << lines[0];
    EXPECT_EQ(error, expected) << lines[0];
  }
}

// Blanks may stand before ;= but not between the two characters, so the last line remains an
// ordinary comment. The numbers are the program's own lines from 1, one more than the index in the
// text.
TEST(ProgramCaseLines, TheSemicolonEqualsLinesOfAProgram) {
  SourceText text;
  text.set_last_line(3);
  text.set_line_text(0, ";= 3 4 => 7");
  text.set_line_text(1, "      IND X");
  text.set_line_text(2, "  ;=n\x91r: 1 => 1");  // CP865 æ
  text.set_line_text(3, "; = ikke et tilf\x91lde");
  const std::vector<CasesLine> lines = program_case_lines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[0].text.substr(0, 9), " 3 4 => 7");
  EXPECT_EQ(lines[1].number, 3);
  // The text comes back in UTF-8: æ is one byte in the program but two here, which makes these 11
  // characters 12 bytes.
  EXPECT_EQ(lines[1].text.substr(0, 12), "nær: 1 => 1");
}

// Assembles the lines into a fresh machine and, if asked, gives the number of code cells, which
// the rule and shape tests need to tell code from data. At least one line is needed, since the
// last index is the size less one. A failed assembly is reported by EXPECT, as ASSERT cannot be
// used in a function that returns a value.
MachineState assembled(std::initializer_list<std::string_view> lines, int* code_cells = nullptr) {
  SourceText text;
  text.set_last_line(static_cast<int>(lines.size()) - 1);
  int i = 0;
  for (const std::string_view l : lines) text.set_line_text(i++, l);
  MachineState m;
  AssemblyState state;
  EXPECT_EQ(assemble_text(text, m, &state).AssemblyStatus, kAssemblyOk);
  if (code_cells != nullptr) *code_cells = state.next_code;
  return m;
}

// How a case that does not pass is told, for outputs of every length.
TEST(Verdict, ExpectedAgainstWhatUdWrote) {
  MachineState writes_three;  // UD 10, UD 11, UD 12, then STOP
  for (int i = 0; i < 3; ++i)
    writes_three.cells[static_cast<std::size_t>(i)] = instruction_word(opcode::kUd, 10 + i);
  writes_three.cells[3] = instruction_word(opcode::kStop, 0);
  for (int i = 0; i < 3; ++i) writes_three.cells[static_cast<std::size_t>(10 + i)] = 7 + i;
  MachineState floods;  // UD for ever
  // The UD prints cell 0, which holds the UD itself, so the flood repeats its own instruction
  // word, 2304.
  floods.cells[0] = instruction_word(opcode::kUd, 0);
  floods.cells[1] = instruction_word(opcode::kHop, 0);

  const auto told = [](const MachineState& m, std::vector<std::int32_t> expected,
                       std::uint64_t max_steps = 1000) {
    const TestCase c = make_case(1, {}, std::move(expected), max_steps);
    return verdict(c, run_case(m, c));
  };
  EXPECT_EQ(told(writes_three, {7, 8, 9}), "bestået");
  EXPECT_EQ(told(writes_three, {7, 8}), "ventede 7 8, fik 7 8 9");
  EXPECT_EQ(told(writes_three, {7, 8, 9, 10}), "ventede 7 8 9 10, fik 7 8 9");
  EXPECT_EQ(told(writes_three, {}), "ventede intet, fik 7 8 9");
  // With six numbers expected the lists are no longer written out; only the first place that
  // differs is told, with both counts. Here the three written agree, so number 4 is the first to
  // differ.
  EXPECT_EQ(told(writes_three, {7, 8, 9, 10, 11, 12}),
            "tal nr. 4: ventede 10, fik intet (ventede 6 tal, fik 3)");
  EXPECT_EQ(told(writes_three, {7, 5, 9, 10, 11, 12}),
            "tal nr. 2: ventede 5, fik 8 (ventede 6 tal, fik 3)");
  // Running out of steps is told ahead of the missing output.
  EXPECT_EQ(told(MachineState{}, {1}, 300), "stoppede ikke efter 300 ordrer");
  MachineState stops;
  stops.cells[0] = instruction_word(opcode::kStop, 0);
  EXPECT_EQ(told(stops, {1}), "ventede 1, fik intet");
  // What a flood of output wrote is shown cut, and it never passes for the expected.
  const TestCase c = make_case(1, {}, {256, 256}, 10000);
  const CaseResult r = run_case(floods, c);
  // Each round is a UD and a HOP, so 10000 steps write 5000 numbers. All are counted, but only the
  // first 10 are kept.
  EXPECT_EQ(r.output_count, 5000u);
  EXPECT_EQ(r.output.size(), 10u);
  EXPECT_EQ(verdict(c, r),
            "stoppede ikke efter 10000 ordrer (havde skrevet 2304 2304 2304 2304 2304 2304 2304 2304 2304 2304 ...)");
}

// A multiplication loop that counts its second factor down to 0 passes "9 0 => 0" only after the
// counter wraps round through -32768: it passes, in doubt. One input never read is a doubt too.
TEST(RunCase, WrapAroundAndUnreadInputsMakeAPassDoubtful) {
  // Y is lowered before it is tested, so a Y of 0 goes to -1 and needs 65536 rounds to reach 0
  // again. R is then 9 * 65536, which wraps to 0, the right answer by luck.
  const MachineState mult_loop = assembled({"      IND X", "      IND Y", "L:    HENT R",
                                            "      ADD X", "      GEM R", "      HENT Y",
                                            "      SUB EN", "      GEM Y", "      HNUL S",
                                            "      HOP L", "S:    UD R", "      STOP", "X = 0",
                                            "Y = 0", "R = 0", "EN = 1"});
  TestCase zero = make_case(1, {9, 0}, {0}, 1'000'000);
  CaseResult r = run_case(mult_loop, zero);
  EXPECT_TRUE(r.passed);
  // 65536 rounds of 8 orders, less the HOP skipped in the last, make 524287; two IND, the UD and
  // the STOP bring it to 524291. The limit of a million leaves room for this.
  EXPECT_EQ(r.steps, 524'291u);
  EXPECT_TRUE(r.wrapped);
  EXPECT_TRUE(r.doubtful(zero));
  EXPECT_EQ(doubt_text(zero, r), "A løb over ±32767");
  const TestCase fair = make_case(1, {3, 4}, {12}, 1000);
  r = run_case(mult_loop, fair);
  EXPECT_TRUE(r.passed);
  EXPECT_FALSE(r.doubtful(fair));
  EXPECT_EQ(r.inputs_read, 2u);
  // The loop reads only two numbers, so the 5 is left over. The answer is still 12, and the doubt
  // comes from comparing the inputs read with those the case offers.
  const TestCase extra = make_case(1, {3, 4, 5}, {12}, 1000);
  r = run_case(mult_loop, extra);
  EXPECT_TRUE(r.doubtful(extra));
  EXPECT_EQ(doubt_text(extra, r), "IND læste 2 af 3 tal");
}

TEST(Rules, RequiredAndForbiddenInstructions) {
  int code_cells = 0;
  // 1536 is MULT 0 as a word, but it is data: only the code counts.
  const MachineState p = assembled({"      HENT X", "      ADD X", "      STOP", "X = 1536"},
                                   &code_cells);
  EXPECT_EQ(code_cells, 3);
  const auto used = codes_used(p, code_cells);
  const std::vector<CaseRule> need_mult = {{1, true, opcode::kMult}};
  const std::vector<CaseRule> no_add = {{1, false, opcode::kAdd}};
  const std::vector<CaseRule> fine = {{1, true, opcode::kAdd}, {2, false, opcode::kMult}};
  // Only the first argument differs between these calls. An empty text means that every rule
  // holds.
  EXPECT_EQ(rule_failure(need_mult, used), "kræver MULT, som programmet ikke bruger");
  EXPECT_EQ(rule_failure(no_add, used), "bruger ADD, som er forbudt");
  EXPECT_EQ(rule_failure(fine, used), "");
}

// The shape must ignore what a pupil can change without changing the program: names, comments,
// indentation and the order of the variables. The third program differs from the first in a single
// order, SUB for ADD, and that must be enough to tell them apart.
TEST(ProgramShape, SameUpToNamesOrderOfVariablesAndLayout) {
  int a_cells = 0, b_cells = 0, c_cells = 0;
  const MachineState a = assembled({"      HENT X", "      ADD Y", "      GEM X", "      STOP",
                                    "X = 5", "Y = 7"}, &a_cells);
  const MachineState b = assembled({"; kopi", "  HENT A   ; a", "  ADD B", "GEM A", "STOP",
                                    "B = 7", "A = 5"}, &b_cells);
  const MachineState c = assembled({"      HENT X", "      SUB Y", "      GEM X", "      STOP",
                                    "X = 5", "Y = 7"}, &c_cells);
  // Shows that the two machines really differ in memory, as the variables are declared in opposite
  // order; otherwise equal shapes would prove nothing.
  EXPECT_NE(a, b);
  EXPECT_EQ(program_shape(a, a_cells), program_shape(b, b_cells));
  EXPECT_NE(program_shape(a, a_cells), program_shape(c, c_cells));
}

}  // namespace
}  // namespace breko
