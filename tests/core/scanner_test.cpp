/*
 * Feeds single source lines to the scanner and compares the tokens, their columns and the error
 * messages with tables of expected values. A line is first prepared by padding, raising to
 * capitals and adding an end mark; then tokens are drawn until an end or error token. The symbol
 * table and the assembly result are passed along through the calls, so names keep their numbers
 * and the column of the latest token is read from the result.
 */
#include "core/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp865.h"

namespace breko {
namespace {

using namespace breko::literals;
using K = TokenKind;

// Pairs a token with the column the scanner left in the result, so that one comparison of two
// lists checks both.
struct Read {
  Token token;
  int column;
  bool operator==(const Read&) const = default;
};

// GoogleTest finds this overload by its argument type and uses it to show a failed comparison in
// readable form.
void PrintTo(const Read& r, std::ostream* os) {
  *os << "{kind " << static_cast<int>(r.token.kind) << ", value " << r.token.value << ", column "
      << r.column << "}";
}

// Reads tokens as the translation does: up to and including the first end or error token.
std::vector<Read> read_all(std::string_view line, SymbolTable& symbols, AssemblyResult& result) {
  ScanLine scan = prepare_line(line);
  std::vector<Read> out;
  for (;;) {
    const Token t = next_token(scan, symbols, result);
    // The column is copied at once, because the next call works on the same result and overwrites
    // it.
    out.push_back({t, result.ErrorColumn});
    if (t.kind == K::kEnd || t.kind == K::kError) return out;
  }
}

TEST(PrepareLine, AppendsEndAndRaisesEveryLetterThatHasACapital) {
  // The text is padded to 22 characters and then gets blank, semicolon, blank. That puts the added
  // semicolon in column 24, where the end token is expected in the lines below that have no
  // comment of their own.
  const ScanLine s = prepare_line("hent x ; æøå ÆØÅ z"_cp);
  EXPECT_EQ(s.view(), "HENT X ; ÆØÅ ÆØÅ Z     ; "_cp);
  // Letters whose capital the code page lacks, and the signs of maths, stay as they are.
  EXPECT_EQ(prepare_line("éüäöçñ àßσµ"_cp).view(), "ÉÜÄÖÇÑ àßσµ            ; "_cp);
  // Columns count from 1, so scanning starts at 1 and not at 0.
  EXPECT_EQ(s.ScanPos, 1);
  // The cut comes before the end mark: of 26 letters the first 22, A to V, are kept and W to Z are
  // dropped.
  EXPECT_EQ(prepare_line("abcdefghijklmnopqrstuvwxyz").view(), "ABCDEFGHIJKLMNOPQRSTUV ; ");
}

struct TokenCase {
  const char* name;
  std::string_view line;
  std::vector<Read> reads;
};

class TokenSequence : public ::testing::TestWithParam<TokenCase> {};

// Each case has a fresh symbol table, so its first new name is number 1. A name token's value is
// that number, an instruction's is its operation number, and a number token's is the constant
// itself.
TEST_P(TokenSequence, KindsValuesAndColumns) {
  SymbolTable symbols;
  AssemblyResult result;
  EXPECT_EQ(read_all(GetParam().line, symbols, result), GetParam().reads);
  EXPECT_EQ(result.AssemblyStatus, kAssemblyOk);
}

// Columns are where a token starts. In "32767 -32768 + - +12" the tokens start at 1, 7, 14, 16 and
// 18, and a sign without digits reads as 0. "000000123" is cut to "00000012" and gives 12. A
// semicolon typed in the line ends it there: "STOP;#" has its end token in column 5, and the
// characters after it raise no error.
INSTANTIATE_TEST_SUITE_P(
    Scanner, TokenSequence,
    ::testing::Values(
        TokenCase{"LowerCaseReadsAsCapitals", "hent x",
                  {{{K::kInstruction, 2}, 1}, {{K::kName, 1}, 6}, {{K::kEnd, 0}, 24}}},
        TokenCase{"LongerOrDigitNamesAreNoMnemonics", "  HENTE HENT1 STOP",
                  {{{K::kName, 1}, 3}, {{K::kName, 2}, 9}, {{K::kInstruction, 1}, 15},
                   {{K::kEnd, 0}, 24}}},
        TokenCase{"EveryMnemonic", "TOM GEM DIV HNEG",
                  {{{K::kInstruction, 0}, 1}, {{K::kInstruction, 3}, 5}, {{K::kInstruction, 7}, 9},
                   {{K::kInstruction, 12}, 13}, {{K::kEnd, 0}, 24}}},
        TokenCase{"LabelMark", "LOOP:", {{{K::kName, 1}, 1}, {{K::kColon, 0}, 5}, {{K::kEnd, 0}, 24}}},
        TokenCase{"VariableWithoutBlanks", "X=5",
                  {{{K::kName, 1}, 1}, {{K::kEquals, 0}, 2}, {{K::kNumber, 5}, 3},
                   {{K::kEnd, 0}, 24}}},
        TokenCase{"RepeatedNameIsOneSymbol", "A B A",
                  {{{K::kName, 1}, 1}, {{K::kName, 2}, 3}, {{K::kName, 1}, 5}, {{K::kEnd, 0}, 24}}},
        TokenCase{"DanishLettersInNames", "Æ1 øÅ9 åa"_cp,
                  {{{K::kName, 1}, 1}, {{K::kName, 2}, 4}, {{K::kName, 3}, 8}, {{K::kEnd, 0}, 24}}},
        TokenCase{"DanishLettersFoldedBesideMnemonics", "hop løkke LØKKE gem Øl"_cp,
                  {{{K::kInstruction, 10}, 1}, {{K::kName, 1}, 5}, {{K::kName, 1}, 11},
                   {{K::kInstruction, 3}, 17}, {{K::kName, 2}, 21}, {{K::kEnd, 0}, 24}}},
        TokenCase{"NumberLimitsAndBareSigns", "32767 -32768 + - +12",
                  {{{K::kNumber, 32767}, 1}, {{K::kNumber, -32768}, 7}, {{K::kNumber, 0}, 14},
                   {{K::kNumber, 0}, 16}, {{K::kNumber, 12}, 18}, {{K::kEnd, 0}, 24}}},
        TokenCase{"OnlyEightCharactersOfANumberCount", "000000123",
                  {{{K::kNumber, 12}, 1}, {{K::kEnd, 0}, 24}}},
        TokenCase{"BlankLine", "", {{{K::kEnd, 0}, 24}}},
        TokenCase{"CommentIsNeverLookedAt", "STOP;#\t\x01", {{{K::kInstruction, 1}, 1}, {{K::kEnd, 0}, 5}}},
        TokenCase{"NameInTheLastColumn", "                   ABC",
                  {{{K::kName, 1}, 20}, {{K::kEnd, 0}, 24}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Names are case-blind in æ, ø and å as in a..z: a name differing only there is the same name,
// entered in capitals.
TEST(ScannerNames, CutToEightCharactersAndDanishLettersFolded) {
  // One table serves the four lines, so a spelling taken as a new name would raise the count above
  // 4. "blåbærGRØD" has ten characters and is cut to the same eight as "BLÅBÆRgr".
  SymbolTable symbols;
  AssemblyResult result;
  read_all("LØKKE LøKKE løkke"_cp, symbols, result);
  read_all("æble ÆBLE Æble"_cp, symbols, result);
  read_all("ABCDEFGHIJ ABCDEFGH", symbols, result);
  read_all("blåbærGRØD BLÅBÆRgr"_cp, symbols, result);
  ASSERT_EQ(symbols.symbol_count(), 4);
  EXPECT_EQ(symbols.symbol_name(1), "LØKKE"_cp);
  EXPECT_EQ(symbols.symbol_name(2), "ÆBLE"_cp);
  EXPECT_EQ(symbols.symbol_name(3), "ABCDEFGH");
  EXPECT_EQ(symbols.symbol_name(4), "BLÅBÆRGR"_cp);
}

struct ErrorCase {
  const char* name;
  std::string_view line;
  std::string_view message;
  int column;
};

class ScannerError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScannerError, MessageAndColumn) {
  SymbolTable symbols;
  AssemblyResult result;
  // Reading stops at the first error token, so the last entry is the one to check; tokens before
  // it, such as HENT in "HENT 5-3", may be valid.
  const std::vector<Read> reads = read_all(GetParam().line, symbols, result);
  EXPECT_EQ(reads.back().token.kind, K::kError);
  EXPECT_EQ(reads.back().column, GetParam().column);
  EXPECT_EQ(result.AssemblyStatus, kAssemblyError);
  EXPECT_EQ(result.ErrorMessage, GetParam().message);
}

constexpr std::string_view kAfterName = "Ulovligt tegn efter navn";
constexpr std::string_view kAfterNumber = "Ulovligt tegn efter talkonstant";
constexpr std::string_view kIllegal = "Ulovligt tegn";
// The message holds an "å", which must be one CP865 byte to match what the scanner reports.
constexpr std::string_view kRange = "Talkonstant uden for talområde -32768..32767"_cp;

// The column reported is the start of the token, not the offending character: "HENT 5-3" gives 6,
// where the 5 stands, though the minus is in column 7. Eleven nines are cut to eight, and 99999999
// is still above 32767.
INSTANTIATE_TEST_SUITE_P(
    Scanner, ScannerError,
    ::testing::Values(ErrorCase{"LetterAfterNumber", "1X", kAfterNumber, 1},
                      ErrorCase{"SignAfterNumber", "HENT 5-3", kAfterNumber, 6},
                      ErrorCase{"CommaAfterName", "  A,B", kAfterName, 3},
                      ErrorCase{"TabAfterName", "A\tB", kAfterName, 1},
                      ErrorCase{"UnderscoreInName", "ab_c", kAfterName, 1},
                      ErrorCase{"Hash", "#", kIllegal, 1},
                      ErrorCase{"TabBeforeToken", "\tA", kIllegal, 1},
                      ErrorCase{"LetterOutsideTheNameClass", "X ö"_cp, kIllegal, 3},
                      ErrorCase{"AboveRange", "32768", kRange, 1},
                      ErrorCase{"BelowRange", " -32769", kRange, 2},
                      ErrorCase{"EightDigitsKeptStillTooLarge", "99999999999", kRange, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace breko
