/*
 * Turns test-case text into cases and rules, runs an assembled program on a case and puts the
 * outcome into Danish words. parse_cases gathers the words of a statement, across continued lines
 * if need be, and hands them to parse_statement, which stores a step limit, rules or a case; the
 * first error ends the reading. run_case lets a CaseRun serve as both the machine's input/output
 * and its observer, filling a CaseResult that verdict and doubt_text then describe. codes_used
 * feeds rule_failure, and program_shape builds a string by which two programs can be compared.
 */
#include "core/test_cases.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "platform/cp865.h"

namespace breko {

namespace {

// UD values kept beyond the expected ones, to show what a wrong program wrote.
constexpr std::size_t kExtraOutputShown = 8;
// Outputs with more values than this are told by their first difference.
constexpr std::size_t kLongestWholeMismatch = 8;

// "\r" counts as a blank, so a line that ends in CR LF reads like one that ends in LF.
constexpr std::string_view kCaseBlanks = " \t\r";

// The text is a view into the lines given to parse_cases, so a word is valid just as long as those
// strings are.
struct CaseWord {
  std::string_view text;
  int line;
  int column;  // 1-based
};

// Columns count characters, not the bytes of UTF-8.
int characters(std::string_view utf8) {
  // Bytes of the form 10xxxxxx continue a character and are left out: "KRÆV" is five bytes but
  // counts as 4.
  return static_cast<int>(
      std::count_if(utf8.begin(), utf8.end(), [](char b) { return (b & 0xC0) != 0x80; }));
}

// Blanks separate the words of a line, and "=>" is a word of its own wherever it stands.
void add_words(std::string_view text, int line, int first_column, std::vector<CaseWord>& words) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (kCaseBlanks.find(text[i]) != std::string_view::npos) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (text.substr(i, 2) == "=>") {
      i += 2;
    } else {
      // The test for "=>" ends a word in the middle of a run of characters, so "4=>7" gives the
      // three words "4", "=>" and "7".
      while (i < text.size() && kCaseBlanks.find(text[i]) == std::string_view::npos &&
             text.substr(i, 2) != "=>")
        ++i;
    }
    words.push_back({text.substr(start, i - start), line, first_column + characters(text.substr(0, start))});
  }
}

// Lower case for ASCII and the Danish letters, so that "KRÆV" is "kræv".
std::string lowered(std::string_view utf8) {
  std::string s(utf8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
    // In UTF-8 Æ, Ø and Å are C3 86, C3 98 and C3 85, and their small forms have a second byte
    // 0x20 higher: C3 A6, C3 B8, C3 A5. The bound on i + 1 keeps a text cut off after C3 from
    // being read past its end.
    if (s[i] == '\xC3' && i + 1 < s.size() &&
        (s[i + 1] == '\x86' || s[i + 1] == '\x98' || s[i + 1] == '\x85'))
      s[i + 1] = static_cast<char>(s[i + 1] + 0x20);
  }
  return s;
}

// Only `text` is folded, so `lower` must be given in lower case or nothing matches.
bool is_word(std::string_view text, std::string_view lower) { return lowered(text) == lower; }

// An optional sign and digits, in -32768..32767: what IND can store and UD can write.
bool machine_number(std::string_view text, std::int32_t& value) {
  // from_chars takes a "-" but no "+", so the plus is removed first. Without the second test "+-5"
  // would then be read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Comparing `end` with the end of the text rejects "12x", where from_chars stops after 12
  // without an error. An empty text fails through `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || n < -32768 || n > 32767)
    return false;
  value = static_cast<std::int32_t>(n);
  return true;
}

// Reading into an unsigned type refuses any sign, so "-1" and "+1" both fail. `value` is left
// alone on failure, which matters where the caller passes its running step limit.
bool whole_number(std::string_view text, std::uint64_t low, std::uint64_t& value) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < low) return false;
  value = n;
  return true;
}

// Returns false in every case, so that a reader can fill in the error and leave with one `return
// fail(...)`.
bool fail(CasesError& error, int line, int column, std::string message,
          std::string_view typed = {}) {
  error = {line, column, std::move(message) + std::string(typed)};
  return false;
}
bool fail(CasesError& error, const CaseWord& at, std::string message,
          std::string_view typed = {}) {
  return fail(error, at.line, at.column, std::move(message), typed);
}

// The code is the word's index in Mnemonics, compared without regard to case; nullopt means no
// instruction has that name.
std::optional<int> mnemonic_code(std::string_view word) {
  for (int code = 0; code <= HighestCode; ++code)
    if (lowered(Mnemonics[static_cast<std::size_t>(code)]) == lowered(word)) return code;
  return std::nullopt;
}

// One statement's words, which may have come from several lines; `name` is the text before a
// ":" on its first line.
bool parse_statement(const std::vector<CaseWord>& words, std::string_view name, int line,
                     int end_column, std::uint64_t& max_steps, Cases& out, CasesError& error) {
  // Only a statement without a name can be a limit or a rule: "maks: 1 => 2" is a case called
  // "maks".
  if (name.empty() && !words.empty()) {
    const std::string first = lowered(words[0].text);
    if (first == "maks") {
      // max_steps belongs to parse_cases and is changed in place, so the new limit holds for the
      // statements that follow. Cases already stored keep the limit they copied.
      if (words.size() != 2 || !whole_number(words[1].text, 1, max_steps))
        return fail(error, words.size() > 1 ? words[1] : words[0],
                    "efter maks skal stå ét helt tal fra 1");
      return true;
    }
    if (first == "kræv" || first == "forbyd") {
      if (words.size() < 2)
        return fail(error, words[0], "efter " + first + " skal stå en eller flere ordrer");
      // Each instruction becomes a rule of its own: "kræv MULT DIV" gives two rules with the same
      // line number.
      for (std::size_t i = 1; i < words.size(); ++i) {
        const std::optional<int> code = mnemonic_code(words[i].text);
        if (!code) return fail(error, words[i], "ventede en ordre som MULT, ikke ", words[i].text);
        out.rules.push_back({line, first == "kræv", *code});
      }
      return true;
    }
  }
  TestCase c;
  c.line = line;
  c.max_steps = max_steps;
  std::size_t i = 0;
  std::string_view shown_name = name;
  // A lone "skjult" is not taken as a mark. It falls through to the number loop, where the error
  // points at the word itself instead of at a missing "=>".
  if (!words.empty() && is_word(words[0].text, "skjult") &&
      (words.size() > 1 || !name.empty())) {
    c.hidden = true;
    i = 1;
  }
  // "skjult" may stand before the name as well: "skjult lige tal: 4 6 => 5".
  if (name.size() > 6 && is_word(name.substr(0, 6), "skjult") &&
      kCaseBlanks.find(name[6]) != std::string_view::npos) {
    // The mark is cut from the name together with the blank after it. In "skjult : 1 => 2" nothing
    // is left, so the case is hidden and has no name.
    c.hidden = true;
    shown_name = name.substr(7);
  }
  const std::size_t first = shown_name.find_first_not_of(kCaseBlanks);
  if (first != std::string_view::npos)
    c.name = shown_name.substr(first, shown_name.find_last_not_of(kCaseBlanks) - first + 1);
  bool arrow = false;
  for (; i < words.size(); ++i) {
    const CaseWord& w = words[i];
    if (w.text == "=>") {
      if (arrow) return fail(error, w, "=> står to gange");
      arrow = true;
      continue;
    }
    // "point" has a meaning only after "=>"; before it the word is refused as not being a number.
    if (arrow && is_word(w.text, "point")) {
      std::uint64_t points = 0;
      // i + 2 must equal the word count, so one word follows "point" and ends the statement: in "4
      // 6 => 5 point 2" it stands at index 4 of 6 words. This test comes first because it also
      // guarantees that words[i + 1] exists.
      if (i + 2 != words.size() || !whole_number(words[i + 1].text, 0, points) || points > 1000)
        return fail(error, i + 1 < words.size() ? words[i + 1] : w,
                    "efter point skal stå ét helt tal fra 0 til 1000 sidst på linien");
      c.points = static_cast<int>(points);
      break;
    }
    // Either side of "=>" may be empty: "=> 5" is a case without input, and "3 =>" expects that UD
    // writes nothing.
    std::int32_t value = 0;
    if (!machine_number(w.text, value))
      return fail(error, w, "ventede et helt tal fra -32768 til 32767, ikke ", w.text);
    (arrow ? c.expected : c.inputs).push_back(value);
  }
  if (!arrow)
    return fail(error, line, end_column,
                "=> mangler mellem tallene til IND og dem, UD skal skrive");
  out.cases.push_back(std::move(c));
  return true;
}

}  // namespace

int Cases::max_points() const {
  int sum = 0;
  // Hidden cases count in the sum as well.
  for (const TestCase& c : cases) sum += c.points;
  return sum;
}

bool parse_cases(std::span<const CasesLine> lines, std::uint64_t max_steps, Cases& out,
                 CasesError& error) {
  // The result is emptied first and then filled statement by statement, so after an error it holds
  // what was read before the faulty one.
  out = {};
  std::vector<CaseWord> words;
  std::string_view name;
  int statement_line = 0;
  bool continued = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = lines[i].number;
    std::string_view text = lines[i].text;
    // An editor may begin a UTF-8 file with a byte order mark.
    if (i == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The length is tested before the comment is cut off, so a long comment counts towards the
    // limit.
    if (text.size() > kLongestCasesLine)
      return fail(error, number, static_cast<int>(kLongestCasesLine) + 1,
                  "linien er for lang (højst " + std::to_string(kLongestCasesLine) + " tegn)");
    text = text.substr(0, text.find(';'));
    const std::size_t last = text.find_last_not_of(kCaseBlanks);
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    const bool goes_on = text.ends_with('\\');
    if (goes_on) text.remove_suffix(1);
    int first_column = 1;
    // A name is looked for just on the first line of a statement. On a continuation line a ":"
    // stays part of its word, which is then refused as a number or instruction.
    if (!continued) {
      words.clear();
      name = {};
      statement_line = number;
      // A name ends at the first ":"; what follows it is the case.
      if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        name = text.substr(0, colon);
        if (name.find_first_not_of(kCaseBlanks) == std::string_view::npos)
          return fail(error, number, 1, "navnet før : mangler");
        text.remove_prefix(colon + 1);
        // The text now begins one past the ":": with the name "ab" the colon is in column 3 and
        // what follows starts in column 4.
        first_column = characters(name) + 2;
      }
    }
    add_words(text, number, first_column, words);
    continued = goes_on;
    if (continued) continue;
    // Skips blank lines and lines with only a comment. A name with nothing after it goes on to
    // parse_statement and fails there for want of "=>".
    if (words.empty() && name.empty()) continue;
    if (!parse_statement(words, name, statement_line, first_column + characters(text),
                         max_steps, out, error))
      return false;
  }
  // The last line ended in "\" and there is nothing to join to it. The words gathered so far are
  // still a statement, so "3 => 4 \" at the end of the text is a case.
  if (continued) {
    if (!parse_statement(words, name, statement_line, 1, max_steps, out, error)) return false;
  }
  if (out.cases.empty()) return fail(error, 0, 0, "filen har ingen testtilfælde");
  return true;
}

bool parse_cases(std::span<const std::string> lines, std::uint64_t max_steps, Cases& cases,
                 CasesError& error) {
  // Holds copies of the lines for the length of the call, which the views made by the other
  // parse_cases point into.
  std::vector<CasesLine> numbered;
  numbered.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    numbered.push_back({static_cast<int>(i) + 1, lines[i]});
  return parse_cases(numbered, max_steps, cases, error);
}

std::vector<CasesLine> program_case_lines(const SourceText& text) {
  std::vector<CasesLine> lines;
  for (int i = 0; i <= text.last_line(); ++i) {
    std::string_view line = text.line_text(i);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line.substr(first, 2) != ";=") continue;
    // Without ";=" the rest is an ordinary line of the cases syntax; left in place, its ";" would
    // make the whole line a comment. Columns in errors are therefore counted from the character
    // after ";=".
    lines.push_back({i + 1, cp865::to_utf8(line.substr(first + 2))});
  }
  return lines;
}

std::string numbers_text(std::span<const std::int32_t> values, std::string_view separator) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) s += separator;
    s += std::to_string(values[i]);
  }
  return s;
}

namespace {

// IND gets the case's numbers in turn; UD's values are compared as they come; every instruction
// that computes A is checked for a result that had to wrap.
class CaseRun final : public MachineIo, public RunObserver {
 public:
  // Both arguments are kept as references and must outlive the run; the result is filled in while
  // the machine runs.
  CaseRun(const TestCase& c, CaseResult& result) : case_(c), result_(result) {}
  IndRead input() override {
    if (result_.inputs_read == case_.inputs.size()) return {IndRead::Kind::kEnd};
    return {IndRead::Kind::kNumber, case_.inputs[result_.inputs_read++]};
  }
  bool output(std::int32_t value) override {
    // output_count goes on rising after `output` has stopped growing. With 2 expected values the
    // first 10 are kept, so a program writing in an endless loop does not fill memory.
    const std::size_t n = result_.output_count++;
    if (n >= case_.expected.size() || case_.expected[n] != value) wrong_ = true;
    if (n < case_.expected.size() + kExtraOutputShown) result_.output.push_back(value);
    return true;
  }
  // Nothing is recorded here, since verdict words a division by zero from the way the run ended.
  bool output_division_by_zero() override { return true; }
  // A value that differs or comes in excess sets wrong_ at once, but too few values can be seen
  // only by comparing the counts after the run.
  bool wrong() const { return wrong_ || result_.output_count != case_.expected.size(); }

  std::optional<RunEnd> before_step(MachineState& m, std::uint64_t) {
    // The instruction overwrites A, so its old value is saved for after_step to repeat the
    // calculation with.
    a_before_ = m.A;
    return std::nullopt;
  }
  std::optional<RunEnd> after_step(const StepResult& r, MachineState& m, std::uint64_t,
                                   std::optional<RunEnd> end) {
    // The calculation is repeated in 64 bits, where it has room, and compared with what A holds.
    // 30000 + 10000 is exactly 40000, which A cannot hold, so the two differ and the case is
    // marked. Once marked, later steps need no check.
    if (r.effect == Effect::kRegisterA && !result_.wrapped) {
      const std::int64_t a = a_before_;
      const std::int64_t x = m.cells[static_cast<std::size_t>(r.operand)];
      // Starting from A itself means that an instruction not listed below can set A without being
      // taken for a wrap.
      std::int64_t exact = m.A;
      switch (r.code) {
        case opcode::kAdd:
          exact = a + x;
          break;
        case opcode::kSub:
          exact = a - x;
          break;
        case opcode::kMult:
          exact = a * x;
          break;
        case opcode::kDiv:
          // Division too can leave the range: -32768 / -1 is 32768.
          exact = a / x;
          break;
        default:
          break;
      }
      if (exact != m.A) result_.wrapped = true;
    }
    // The end is handed back as it came, so watching for a wrap does not change when the run
    // stops.
    return end;
  }

 private:
  const TestCase& case_;
  CaseResult& result_;
  bool wrong_ = false;
  std::int32_t a_before_ = 0;
};

}  // namespace

CaseResult run_case(const MachineState& program, const TestCase& c) {
  CaseResult result;
  // The run works on a copy, so the same assembled program can be used for case after case.
  MachineState m = program;
  CaseRun run(c, result);
  const RunReport report = run_machine(m, run, c.max_steps, run);
  result.end = report.end;
  result.steps = report.steps;
  result.passed = report.end == RunEnd::kStop && !run.wrong();
  return result;
}

std::string verdict(const TestCase& c, const CaseResult& r) {
  std::string stopped;
  switch (r.end) {
    case RunEnd::kStop:
      break;
    case RunEnd::kDivisionByZero:
      stopped = kDivisionByZeroLine;
      break;
    case RunEnd::kInputEnded:
      stopped = "ventede mere input";
      break;
    case RunEnd::kStepLimit:
      stopped = "stoppede ikke efter " + std::to_string(c.max_steps) + " ordrer";
      break;
    default:
      stopped = "afbrudt";
      break;
  }
  // The run did not reach STOP. What UD wrote is added in brackets, with "..." when more was
  // written than was kept.
  if (!stopped.empty()) {
    if (r.output_count == 0) return stopped;
    std::string s = stopped + " (havde skrevet " + numbers_text(r.output);
    if (r.output_count > r.output.size()) s += " ...";
    return s + ")";
  }
  if (r.passed) return "bestået";
  if (c.expected.size() + r.output_count > kLongestWholeMismatch) {
    // n becomes the length of the common beginning. Expected 1 2 3 4 5 against 1 2 9 4 makes nine
    // values, over the limit of 8, and n = 2, which is told as "tal nr. 3: ventede 3, fik 9".
    std::size_t n = 0;
    while (n < c.expected.size() && n < r.output.size() && c.expected[n] == r.output[n]) ++n;
    // One list may end where the other goes on, and then its side reads "intet". Surplus output
    // can be shown here because CaseRun keeps some values beyond the expected ones.
    const auto value = [](std::span<const std::int32_t> v, std::size_t k) {
      return k < v.size() ? std::to_string(v[k]) : std::string("intet");
    };
    return "tal nr. " + std::to_string(n + 1) + ": ventede " + value(c.expected, n) + ", fik " +
           value(r.output, n) + " (ventede " + std::to_string(c.expected.size()) + " tal, fik " +
           std::to_string(r.output_count) + ")";
  }
  // At most 8 values in both lists together, so the output was kept whole and needs no "...".
  std::string s = "ventede " + (c.expected.empty() ? "intet" : numbers_text(c.expected));
  s += ", fik " + (r.output.empty() ? "intet" : numbers_text(r.output));
  return s;
}

// r.passed is not consulted, so the text can be non-empty for a failed case too;
// CaseResult::doubtful is what ties these reasons to a pass.
std::string doubt_text(const TestCase& c, const CaseResult& r) {
  std::string s;
  if (r.wrapped) s = "A løb over ±32767";
  if (r.inputs_read < c.inputs.size()) {
    if (!s.empty()) s += "; ";
    s += "IND læste " + std::to_string(r.inputs_read) + " af " + std::to_string(c.inputs.size()) +
         " tal";
  }
  return s;
}

std::array<bool, HighestCode + 1> codes_used(const MachineState& program, int code_cells) {
  std::array<bool, HighestCode + 1> used{};
  for (int a = 0; a < code_cells && a < kCellCount; ++a) {
    const int code = decode_word(program.cells[static_cast<std::size_t>(a)]).code;
    // A word may decode to a code outside the table; it is passed over, which also keeps the index
    // within the array.
    if (code >= 0 && code <= HighestCode) used[static_cast<std::size_t>(code)] = true;
  }
  return used;
}

std::string rule_failure(std::span<const CaseRule> rules,
                         const std::array<bool, HighestCode + 1>& used) {
  // The first broken rule in the order they were written is the one told. Each rule's code is used
  // as an index and must lie in 0..HighestCode.
  for (const CaseRule& rule : rules) {
    const bool uses = used[static_cast<std::size_t>(rule.code)];
    const std::string name(Mnemonics[static_cast<std::size_t>(rule.code)]);
    if (rule.required && !uses) return "kræver " + name + ", som programmet ikke bruger";
    if (!rule.required && uses) return "bruger " + name + ", som er forbudt";
  }
  return {};
}

std::string program_shape(const MachineState& program, int code_cells) {
  // Cells outside the code get new numbers in the order the code first names them; the code
  // keeps its addresses, since its layout is what the program is.
  std::map<int, int> renamed;
  // The string has three parts divided by "|": the instruction words, the values of the cells they
  // name, and the other non-zero values.
  std::string shape;
  for (int a = 0; a < code_cells && a < kCellCount; ++a) {
    const std::int32_t word = program.cells[static_cast<std::size_t>(a)];
    const auto [code, operand] = decode_word(word);
    shape += std::to_string(code);
    // An operand that points into the code is kept as a number, and so is that of any code up to
    // kStop, whatever its size.
    if (operand < code_cells || code <= opcode::kStop) {
      shape += word < 0 ? "-" : " ";
      shape += std::to_string(operand);
    } else {
      // A cell named for the first time gets the next free number, and one seen before keeps its
      // own. Operands 31, 30, 31 become v0, v1, v0, and so do 30, 31, 30 in a program that defined
      // its variables the other way round.
      const auto [it, added] = renamed.try_emplace(operand, static_cast<int>(renamed.size()));
      shape += " v" + std::to_string(it->second);
    }
    shape += ',';
  }
  // The map runs in address order, so the values are put back in the order of the new numbers;
  // otherwise the old addresses would show through.
  std::vector<std::int32_t> by_new_number(renamed.size());
  for (const auto& [address, n] : renamed)
    by_new_number[static_cast<std::size_t>(n)] = program.cells[static_cast<std::size_t>(address)];
  shape += '|' + numbers_text(by_new_number) + '|';
  // Cells the code never names hold data all the same: as a set of values.
  std::vector<std::int32_t> others;
  // Unnamed cells holding 0 are left out, as they cannot be told from cells that were not filled.
  for (int a = code_cells; a < kCellCount; ++a)
    if (!renamed.contains(a) && program.cells[static_cast<std::size_t>(a)] != 0)
      others.push_back(program.cells[static_cast<std::size_t>(a)]);
  // Sorting makes the places of these values irrelevant, while a value that occurs twice still
  // counts twice.
  std::sort(others.begin(), others.end());
  return shape + numbers_text(others);
}

}  // namespace breko
