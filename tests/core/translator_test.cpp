/*
 * Feeds assembler source lines to a Translator and checks the words it puts in memory, the writes
 * it reports to a sink, its counters and its error result. Instructions fill cells from 0 upward
 * while variables fill them from 31 downward; when the two meet, the variables move to the top of
 * the 256 cells, and a second meeting ends the assembly. Translator, machine and sink live
 * together in the fixture, so one line's effect can be read from several sides. A true return from
 * translate_line means that reading stops now; an ordinary error returns false and shows only in
 * result(), so tests check both.
 */
#include "core/translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler_test_support.h"
#include "platform/cp865.h"

namespace breko {
namespace {

using namespace breko::literals;
using testing_support::CellWrite;
using testing_support::patterned_machine;
using testing_support::RecordingSink;
using testing_support::untouched;

constexpr int kHent = opcode::kHent, kHop = opcode::kHop, kStop = opcode::kStop;
// The code goes in the high byte and the operand in the low one. The operand is not masked here,
// so expected values must already lie in 0..255: HENT 300 is written as word(kHent, 44), since 300
// - 256 = 44.
constexpr std::int32_t word(int code, int operand) { return code * 256 + operand; }

// Memory starts with a known pattern, not zeros, so a stray write of 0 shows up as a difference.
class TranslatorTest : public ::testing::Test {
 protected:
  // Translates the lines in order, stopping where the translator says the run stops at once;
  // returns what the last call returned.
  bool translate(const std::vector<std::string_view>& lines) {
    bool stop = false;
    for (const std::string_view l : lines) {
      // The result must be looked at after every line, because calls after a stop would overwrite
      // it and hide where the run ended. An empty list returns false.
      stop = translator.translate_line(l);
      if (stop) break;
    }
    return stop;
  }
  bool translate_repeated(std::string_view line, int times) {
    return translate(std::vector<std::string_view>(static_cast<std::size_t>(times), line));
  }
  void expect_no_error() const {
    EXPECT_EQ(translator.result().AssemblyStatus, kAssemblyOk);
    EXPECT_EQ(translator.result().ErrorMessage, "");
  }
  // The address must be in 0..kCellCount-1; the cast would turn a negative one into a huge index.
  std::int32_t cell(int a) const { return machine.cells[static_cast<std::size_t>(a)]; }
  // Every cell the assembly was not meant to write still holds what it held before.
  template <class Written>
  void expect_untouched_except(Written written) const {
    // The predicate answers true for addresses the test expects to be written. Those are skipped
    // here, so the test has to check their values itself.
    for (int a = 0; a < kCellCount; ++a) {
      if (!written(a)) {
        EXPECT_EQ(cell(a), untouched(a)) << "cell " << a;
      }
    }
  }

  // Declaration order matters: translator is built from machine and sink, so both must exist
  // before it.
  MachineState machine = patterned_machine();
  RecordingSink sink;
  Translator translator{machine, sink};
};

// One line and the single word it must produce. With a fresh translator an instruction lands in
// cell 0 and a variable in cell 31.
struct WordCase {
  const char* name;
  std::string_view line;
  int address;
  std::int32_t value;
};

// Every parameter gets a newly built fixture, so no case sees names or cells left by another.
class OneStatement : public TranslatorTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(OneStatement, WritesOneCellAndNothingElse) {
  const WordCase& c = GetParam();
  EXPECT_FALSE(translator.translate_line(c.line));
  expect_no_error();
  // Comparing the whole list also catches a cell written twice with the same value, which a look
  // at memory alone would miss.
  EXPECT_EQ(sink.writes, (std::vector<CellWrite>{{c.address, c.value}}));
  EXPECT_EQ(cell(c.address), c.value);
  EXPECT_EQ(translator.state().last_written, c.address);
  expect_untouched_except([&](int a) { return a == c.address; });
  // Translation fills cells only; the registers must keep what the fixture's machine held.
  EXPECT_EQ(machine.A, 1234);
  EXPECT_EQ(machine.P, 17);
}

INSTANTIATE_TEST_SUITE_P(
    Translator, OneStatement,
    ::testing::Values(WordCase{"OperandKeepsLowByte", "HENT 300", 0, word(kHent, 44)},
                      WordCase{"NegativeOperand", "HENT -1", 0, word(kHent, 255)},
                      WordCase{"OperandOnStop", "STOP 5", 0, word(kStop, 5)},
                      WordCase{"NoOperand", "stop", 0, word(kStop, 0)},
                      WordCase{"CommentAfterStatement", "UD 7 ; vis", 0, word(opcode::kUd, 7)},
                      WordCase{"LabelWithInstruction", "L: HNEG 3", 0, word(opcode::kHneg, 3)},
                      WordCase{"LabelWithoutBlanks", "L:TOM;", 0, 0},
                      WordCase{"NegativeVariable", "X = -5", 31, -5},
                      WordCase{"VariableWithoutBlanks", "X=32767", 31, 32767}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TranslatorTest, BlankCommentAndLabelLinesWriteNothing) {
  EXPECT_FALSE(translate({"", "; kommentar #\t", "L:", "M: ; x"}));
  expect_no_error();
  EXPECT_TRUE(sink.writes.empty());
  // An empty optional, not 0, means nothing has been written, since 0 is a real address.
  EXPECT_EQ(translator.state().last_written, std::nullopt);
  expect_untouched_except([](int) { return false; });
}

struct ErrorCase {
  const char* name;
  std::vector<std::string_view> lines;  // the error arises on the last one
  std::string_view message;
  int column;
  bool stops_at_once = false;
};

class LineError : public TranslatorTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LineError, MessageAndColumn) {
  const ErrorCase& c = GetParam();
  // Writing the bound as i + 1 leaves out the last line without subtracting from an unsigned size.
  // A false return does not rule out an error, so the status is asserted separately after the
  // loop.
  for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
    ASSERT_FALSE(translator.translate_line(c.lines[i]));
  ASSERT_EQ(translator.result().AssemblyStatus, kAssemblyOk);
  EXPECT_EQ(translator.translate_line(c.lines.back()), c.stops_at_once);
  EXPECT_EQ(translator.result().AssemblyStatus, kAssemblyError);
  EXPECT_EQ(translator.result().ErrorMessage, c.message);
  EXPECT_EQ(translator.result().ErrorColumn, c.column);
}

constexpr std::string_view kSyntax = "Syntaksfejl (forkert opbygning)";
constexpr std::string_view kAfterInstruction = "Ulovligt ord/tegn efter instruktion";
// An instruction behind a label has its own message: "HENT STOP" gives the text above, "L: HENT
// UD" this one.
constexpr std::string_view kAfterLabelInstruction = "Ulovligt tegn efter instruktion";
constexpr std::string_view kColonOrEquals = R"(":" eller "=" forventet)";
constexpr std::string_view kConstantExpected = "Konstant forventet efter =";
constexpr std::string_view kDefined = "Variabel/label allerede defineret";
constexpr std::string_view kEqualsAlone = R"(Konstanter defineres med "=" alene)";
constexpr std::string_view kAfterColon = R"(Instruktion eller ";" forventet efter ":")";
constexpr std::string_view kLineEnd = "Forkert linieafslutning";

// Columns count from 1 and point at the start of the offending token: in "  = 5" the equals sign
// is at 3. A line that ends too early reports 24. A variable defined twice is noticed only after
// its constant is read, so "X = 6" gives 5, while a repeated label is noticed at the colon, column
// 2, and is the kind that stops at once.
INSTANTIATE_TEST_SUITE_P(
    Translator, LineError,
    ::testing::Values(
        ErrorCase{"NumberFirst", {"5"}, kSyntax, 1},
        ErrorCase{"EqualsFirst", {"  = 5"}, kSyntax, 3},
        ErrorCase{"ColonFirst", {": X"}, kSyntax, 1},
        ErrorCase{"MnemonicAsLabel", {"HOP: STOP"}, kAfterInstruction, 4},
        ErrorCase{"MnemonicAsVariable", {"ADD = 5"}, kAfterInstruction, 5},
        ErrorCase{"TwoInstructions", {"HENT STOP"}, kAfterInstruction, 6},
        ErrorCase{"EqualsAfterLabelInstruction", {"L: HENT ="}, kAfterLabelInstruction, 9},
        ErrorCase{"TwoInstructionsAfterLabel", {"L: HENT UD"}, kAfterLabelInstruction, 9},
        ErrorCase{"NameAlone", {"X"}, kColonOrEquals, 24},
        ErrorCase{"NameThenName", {"X Y"}, kColonOrEquals, 3},
        ErrorCase{"NameThenNumber", {"X 5"}, kColonOrEquals, 3},
        ErrorCase{"NameThenInstruction", {"X HENT"}, kColonOrEquals, 3},
        ErrorCase{"NameAsStartValue", {"X = Y"}, kConstantExpected, 5},
        ErrorCase{"NothingAfterEquals", {"X ="}, kConstantExpected, 24},
        ErrorCase{"VariableTwice", {"X = 5", "X = 6"}, kDefined, 5},
        ErrorCase{"VariableThenLabel", {"X = 5", "X: STOP"}, kDefined, 2, true},
        ErrorCase{"LabelTwice", {"L:", "L: STOP"}, kDefined, 2, true},
        ErrorCase{"LabelThenVariable", {"L: STOP", "L = 5"}, kDefined, 5},
        ErrorCase{"SameFirstEightCharacters", {"ABCDEFGHIJ = 1", "ABCDEFGHXY = 2"}, kDefined, 14},
        ErrorCase{"EqualsAfterLabel", {"L: = 5"}, kEqualsAlone, 4},
        ErrorCase{"NameAfterLabel", {"L: X"}, kAfterColon, 4},
        ErrorCase{"NumberAfterLabel", {"L: 5"}, kAfterColon, 4},
        ErrorCase{"ColonAfterLabel", {"L::"}, kAfterColon, 3},
        ErrorCase{"SecondOperand", {"HENT X Y"}, kLineEnd, 8},
        ErrorCase{"ScannerMessageOfTheExtraTokenReplaced", {"HENT X #"}, kLineEnd, 8},
        ErrorCase{"ExtraAfterVariable", {"X = 5 6"}, kLineEnd, 7},
        ErrorCase{"ExtraAfterLabelInstruction", {"L: STOP 1 2"}, kLineEnd, 11},
        ErrorCase{"ScannerErrorAsOperandKept", {"STOP 1X"}, "Ulovligt tegn efter talkonstant",
                  6},
        ErrorCase{"ScannerErrorAfterLabelKept", {"L: A,B"}, "Ulovligt tegn efter navn", 4}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TranslatorTest, FailedLineKeepsWhatItAlreadyDid) {
  EXPECT_FALSE(translate({"X = 5", "X = 6"}));
  EXPECT_EQ(cell(31), 5);
  // Cell 30 is where a second variable would have gone, as the first took 31.
  EXPECT_EQ(cell(30), untouched(30)) << "the second definition writes no cell";

  // A new translator starts with no names and at address 0, though it shares the memory and sink
  // already used.
  Translator second(machine, sink);
  EXPECT_FALSE(second.translate_line("L: HENT X Y"));
  EXPECT_EQ(second.result().ErrorMessage, kLineEnd);
  // The instruction is stored before the extra Y is found. X is still undefined, so its operand is
  // 0.
  EXPECT_EQ(cell(0), word(kHent, 0));
  // Names are numbered from 1 in order of appearance, so 1 is L.
  EXPECT_TRUE(second.symbols().is_defined(1));
  EXPECT_EQ(second.symbols().symbol_value(1), 0);

  sink.writes.clear();
  EXPECT_TRUE(second.translate_line("STOP")) << "no line is read after an error";
  EXPECT_TRUE(sink.writes.empty());
  EXPECT_EQ(second.result().ErrorMessage, kLineEnd);
}

TEST_F(TranslatorTest, ForwardReferencesArePatchedWhenTheNameIsDefined) {
  EXPECT_FALSE(translate({"HOP SLUT", "HENT X", "X = 4", "; kommentar", "SLUT:", "; mellem",
                          "STOP", "HOP SLUT", "GEM X"}));
  expect_no_error();
  // An undefined name is first written as operand 0. Defining X writes its value to cell 31 and
  // then rewrites cell 1; defining SLUT writes no cell of its own but patches cell 0 with 2, the
  // address of the next instruction. Later uses are right at the first write.
  EXPECT_EQ(sink.writes, (std::vector<CellWrite>{{0, word(kHop, 0)},
                                                 {1, word(kHent, 0)},
                                                 {31, 4},
                                                 {1, word(kHent, 31)},
                                                 {0, word(kHop, 2)},
                                                 {2, word(kStop, 0)},
                                                 {3, word(kHop, 2)},
                                                 {4, word(opcode::kGem, 31)}}));
  expect_untouched_except([](int a) { return a <= 4 || a == 31; });
}

// The worked example: X = 7, thirty HENT X, then STOP takes the last free cell.
TEST_F(TranslatorTest, CodeMeetingTheVariablesMovesThemToTheTop) {
  // X sits in cell 31 and the thirty instructions in 0..29, leaving only cell 30 free.
  ASSERT_FALSE(translate({"X = 7"}));
  ASSERT_FALSE(translate_repeated("HENT X", 30));
  sink.writes.clear();
  ASSERT_FALSE(translator.translate_line("STOP"));

  // The order is part of the check: STOP is stored, the old variable cell is cleared, the value
  // appears at 31 + 224 = 255, and then the thirty references are rewritten.
  std::vector<CellWrite> expected{{30, word(kStop, 0)}, {31, 0}, {255, 7}};
  for (int i = 0; i < 30; ++i) expected.push_back({i, word(kHent, 255)});
  EXPECT_EQ(sink.writes, expected);
  EXPECT_EQ(translator.state().next_var, 254);
  EXPECT_TRUE(translator.state().vars_moved);
  // The move and the patches do not count as the last written cell; that remains STOP's.
  EXPECT_EQ(translator.state().last_written, 30);
  EXPECT_EQ(translator.symbols().symbol_value(1), 255);

  ASSERT_FALSE(translate({"HENT X", "Y = 3"}));
  // Cell 31, vacated by X, is now used for code.
  EXPECT_EQ(cell(31), word(kHent, 255));
  EXPECT_EQ(cell(254), 3);
  expect_untouched_except([](int a) { return a <= 31 || a >= 254; });
}

// Names: A, V, B, L. The variable V takes the 32nd cell and moves with A and B; the label L
// defined just before it keeps its address, which the next instruction then takes.
TEST_F(TranslatorTest, VariableTakingTheLastFreeCellMovesWithTheOthers) {
  ASSERT_FALSE(translate({"A = 1", "HENT V"}));
  ASSERT_FALSE(translate_repeated("HENT A", 28));
  // Code fills 0..28, A is in 31 and B goes to 30, so L and V both get the value 29. The move must
  // tell them apart by kind, not by address: V becomes 253, L stays 29.
  ASSERT_FALSE(translate({"B = 2", "L:", "V = 9"}));
  expect_no_error();
  // Here the last written cell is itself a variable, so its address follows the move from 29 to
  // 253.
  EXPECT_EQ(translator.state().last_written, 253);
  EXPECT_EQ(translator.state().next_var, 252);
  ASSERT_FALSE(translate({"HOP L", "HENT V", "GEM B"}));

  EXPECT_EQ(cell(0), word(kHent, 253));
  for (int i = 1; i <= 28; ++i) EXPECT_EQ(cell(i), word(kHent, 255)) << i;
  EXPECT_EQ(cell(29), word(kHop, 29));
  EXPECT_EQ(cell(30), word(kHent, 253));
  EXPECT_EQ(cell(31), word(opcode::kGem, 254));
  EXPECT_EQ(cell(253), 9);
  EXPECT_EQ(cell(254), 2);
  EXPECT_EQ(cell(255), 1);
  expect_untouched_except([](int a) { return a <= 31 || a >= 253; });
}

// More statements than a text can hold: the second meeting of code and variables. The filler
// brings the program to 255 cells, which still fit; the last statement takes the 256th.
struct TooLargeCase {
  const char* name;
  std::string_view first;  // once, before the filler
  std::string_view filler;
  int filler_count;
  std::string_view last;  // takes the 256th cell
  int last_address;
  std::int32_t last_value;
  int column;
};

class TooLarge : public TranslatorTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(TooLarge, TheSecondMeetingEndsTheAssembly) {
  const TooLargeCase& c = GetParam();
  ASSERT_FALSE(translate({c.first}));
  ASSERT_FALSE(translate_repeated(c.filler, c.filler_count));
  ASSERT_EQ(translator.result().AssemblyStatus, kAssemblyOk);
  // Counts the first statement, the filler and the last one, 256 in these cases.
  ASSERT_GT(c.filler_count + 2, kMaxLines);

  // Running out of room is an ordinary error: this call returns false and the next one returns
  // true without reading its line.
  EXPECT_FALSE(translator.translate_line(c.last));
  EXPECT_EQ(translator.result().AssemblyStatus, kAssemblyError);
  EXPECT_EQ(translator.result().ErrorMessage, "Assemblyprogram for stort");
  EXPECT_EQ(translator.result().ErrorColumn, c.column) << "no end-of-line token was read";
  EXPECT_EQ(cell(c.last_address), c.last_value) << "the cell stays where it was written";
  EXPECT_EQ(translator.state().last_written, c.last_address);

  sink.writes.clear();
  EXPECT_TRUE(translator.translate_line("STOP"));
  EXPECT_TRUE(sink.writes.empty());
}

// In the second case X has moved to 255 and the filler takes 0..253, so Y gets 254, the only cell
// left. The columns are those of the 5 and the 2, the last tokens read.
INSTANTIATE_TEST_SUITE_P(
    Translator, TooLarge,
    ::testing::Values(
        // "6" would be "Forkert linieafslutning" had the line ended normally.
        TooLargeCase{"InstructionWord", "STOP", "STOP", 254, "STOP 5 6", 255, word(kStop, 5), 6},
        TooLargeCase{"Variable", "X = 1", "HENT X", 254, "Y = 2 3", 254, 2, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TranslatorTest, InterruptReplacesAnErrorAndStopsReading) {
  // A name alone is an error, so there is already a message for the interrupt to replace.
  EXPECT_FALSE(translator.translate_line("X"));
  translator.interrupt();
  EXPECT_EQ(translator.result().AssemblyStatus, kAssemblyStopped);
  EXPECT_EQ(translator.result().ErrorMessage, "Assemblering afbrudt");
  EXPECT_TRUE(translator.translate_line("STOP"));
  EXPECT_TRUE(sink.writes.empty());
}

}  // namespace
}  // namespace breko
