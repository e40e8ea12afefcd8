// An exercise's test cases and how a program fares on them: the one reader of the cases syntax,
// for a teacher's cases file ("breko test") and for the ";=" lines a program file carries for its
// pupil (the self-check of the main menu), and the one run of a case. Texts are UTF-8.
//
// The syntax, a line at a time; ";" starts a comment, blank lines are skipped, the words and
// "kræv"/"forbyd"/"maks"/"skjult"/"point" are read without regard to case:
//   3 4 => 7                   a case: the numbers IND gets, "=>", the numbers UD must write
//   lige tal: 4 6 => 5         ... with a name, ended by ":"
//   4 6 => 5 point 2           ... worth 2 points (1 unless said)
//   skjult 9 0 => 0            ... hidden: reported to the teacher, never shown to the pupil
//   1 2 3 \                    a line ending in "\" goes on on the next line
//   maks 500                   the step limit of the cases after it
//   kræv MULT / forbyd DIV     the program must use / must not use these instructions
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine_core.h"
#include "core/machine_run.h"
#include "core/source_text.h"

namespace breko {

inline constexpr std::uint64_t kDefaultCaseSteps = 1'000'000;

// A line of a cases file, longer than this, is no case a teacher wrote.
inline constexpr std::size_t kLongestCasesLine = 1000;

struct TestCase {
  int line = 0;  // 1-based, where the case begins
  std::vector<std::int32_t> inputs;
  std::vector<std::int32_t> expected;
  std::uint64_t max_steps = kDefaultCaseSteps;  // from the "maks N" line above it
  std::string name;                             // empty when the case has none
  int points = 1;
  bool hidden = false;
  bool operator==(const TestCase&) const = default;
};

// "kræv MULT" (required) or "forbyd MULT".
struct CaseRule {
  int line = 0;
  bool required = true;
  int code = 0;  // an instruction code, 0..HighestCode
  bool operator==(const CaseRule&) const = default;
};

struct Cases {
  std::vector<TestCase> cases;
  std::vector<CaseRule> rules;
  int max_points() const;
};

struct CasesError {
  int line = 0;         // 1-based; 0 for the whole file
  int column = 0;       // 1-based
  std::string message;  // UTF-8, the offending word as it was written at the end
  bool operator==(const CasesError&) const = default;
};

// One line handed to the reader, numbered as it is to be reported.
struct CasesLine {
  int number = 0;
  std::string text;
};

// The cases of the lines. False with the first error when a line is no case, rule or limit; a
// text without a case is an error as well. max_steps holds before the first "maks" line.
bool parse_cases(std::span<const CasesLine> lines, std::uint64_t max_steps, Cases& cases,
                 CasesError& error);
// The same on a file's lines, numbered from 1.
bool parse_cases(std::span<const std::string> lines, std::uint64_t max_steps, Cases& cases,
                 CasesError& error);

// The ";=" lines of a program text (CP865), in UTF-8 and numbered as the editor numbers them:
// what follows ";=" on each line that starts with it, blanks before it allowed.
std::vector<CasesLine> program_case_lines(const SourceText& text);

struct CaseResult {
  RunEnd end = RunEnd::kStop;
  std::uint64_t steps = 0;
  std::vector<std::int32_t> output;  // what UD wrote, the first values of it when it wrote many
  std::size_t output_count = 0;      // every value UD wrote
  std::size_t inputs_read = 0;       // of the case's IND numbers
  bool wrapped = false;              // A went past -32768..32767 and wrapped round
  bool passed = false;               // STOP, after UD wrote exactly the expected values
  // Passed, but not as the case means it: some inputs were never read, or A wrapped.
  bool doubtful(const TestCase& c) const {
    return passed && (wrapped || inputs_read < c.inputs.size());
  }
  bool operator==(const CaseResult&) const = default;
};

// The values in decimal, `separator` between them: "3 4 12".
std::string numbers_text(std::span<const std::int32_t> values, std::string_view separator = " ");

// The assembled program run from address 0 with A = 0 on one case.
CaseResult run_case(const MachineState& program, const TestCase& c);

// How a case fared: "bestået"; "ventede 12, fik 7" (for long outputs the first difference);
// "stoppede ikke efter 1000 ordrer", "DIV. MED 0", "ventede mere input", each followed by
// what UD wrote before, if anything.
std::string verdict(const TestCase& c, const CaseResult& r);
// Why a case that passed is in doubt ("A løb over 32767", "IND læste 1 af 2 tal"), "; " between
// them; empty when it is not.
std::string doubt_text(const TestCase& c, const CaseResult& r);

// The instructions a program uses: the codes of its cells 0..code_cells-1, where the assembly
// placed its instruction words.
std::array<bool, HighestCode + 1> codes_used(const MachineState& program, int code_cells);
// Why the program breaks a rule ("kræver MULT, som programmet ikke bruger"); empty when it
// keeps them all.
std::string rule_failure(std::span<const CaseRule> rules,
                         const std::array<bool, HighestCode + 1>& used);

// The program up to a renaming of its cells: equal for two programs that differ only in names,
// comments, layout and the order the variables were defined in.
std::string program_shape(const MachineState& program, int code_cells);

}  // namespace breko
