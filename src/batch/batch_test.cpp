#include "batch/batch_test.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

#include "batch/batch.h"
#include "batch/batch_report.h"
#include "batch/batch_source.h"
#include "core/source_file.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// A cases line longer than this is no case a teacher wrote.
constexpr std::size_t kLongestCasesLine = 1000;
// UD values kept beyond the expected ones, to show what a wrong program wrote.
constexpr std::size_t kExtraOutputShown = 8;

constexpr std::string_view kCaseBlanks = " \t\r";

struct CaseWord {
  std::string_view text;
  int column;  // 1-based
};

// Blanks separate the words of a line, and "=>" is a word of its own wherever it stands.
std::vector<CaseWord> tokens_of(std::string_view line) {
  std::vector<CaseWord> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (kCaseBlanks.find(line[i]) != std::string_view::npos) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (line.substr(i, 2) == "=>") {
      i += 2;
    } else {
      while (i < line.size() && kCaseBlanks.find(line[i]) == std::string_view::npos &&
             line.substr(i, 2) != "=>")
        ++i;
    }
    tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
  }
  return tokens;
}

// An optional sign and digits, in -32768..32767: what IND can store and UD can write.
bool machine_number(std::string_view text, std::int32_t& value) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < -32768 || n > 32767)
    return false;
  value = static_cast<std::int32_t>(n);
  return true;
}

bool fail(CasesError& error, int line, int column, std::string_view cp865_message,
          std::string_view typed = {}) {
  error = {line, column, cp865::to_utf8(cp865_message) + shown_name(typed)};
  return false;
}

std::string joined_numbers(std::span<const std::int32_t> values, std::string_view separator) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) s += separator;
    s += std::to_string(values[i]);
  }
  return s;
}

std::string numbers_text(std::span<const std::int32_t> values) {
  return joined_numbers(values, " ");
}

// "3 4 => 12", as the case is written.
std::string case_text(const TestCase& c) {
  std::string s = numbers_text(c.inputs);
  s += s.empty() ? "=>" : " =>";
  if (!c.expected.empty()) s += ' ' + numbers_text(c.expected);
  return s;
}

// IND gets the case's numbers in turn; UD's values are compared as they come.
class CaseIo final : public MachineIo {
 public:
  CaseIo(const TestCase& c, CaseResult& result) : case_(c), result_(result) {}
  IndRead input() override {
    if (next_input_ == case_.inputs.size()) return {IndRead::Kind::kEnd};
    return {IndRead::Kind::kNumber, case_.inputs[next_input_++]};
  }
  bool output(std::int32_t value) override {
    const std::size_t n = result_.output_count++;
    if (n >= case_.expected.size() || case_.expected[n] != value) wrong_ = true;
    if (n < case_.expected.size() + kExtraOutputShown) result_.output.push_back(value);
    return true;
  }
  bool output_division_by_zero() override { return true; }
  bool wrong() const { return wrong_ || result_.output_count != case_.expected.size(); }

 private:
  const TestCase& case_;
  CaseResult& result_;
  std::size_t next_input_ = 0;
  bool wrong_ = false;
};

// What became of one pupil's file.
struct FileResult {
  std::string shown;    // the name, UTF-8
  std::string problem;  // UTF-8: why it was not run, empty when it was
  bool unreadable = false;
  AssemblyResult assembly;  // when the problem is an assembly error
  std::vector<CaseResult> results;
  std::size_t passed = 0;
};

FileResult test_file(const std::string& typed, std::span<const TestCase> cases, FileSystem& files,
                     std::ostream& err) {
  FileResult f;
  const ProgramFile program = read_program(typed, files, err);
  f.shown = program.name.shown;
  f.assembly = program.assembly;
  if (program.outcome == ProgramFile::Outcome::kUnreadable) {
    f.unreadable = true;
    f.problem = cp865::to_utf8("kan ikke læses: "_cp) + cp865::to_utf8(program.problem);
    return f;
  }
  if (program.outcome == ProgramFile::Outcome::kNotAssembled) {
    f.problem = "kan ikke assembleres: " + std::to_string(f.assembly.ErrorLine + 1) + ':' +
                std::to_string(f.assembly.ErrorColumn) + ": " +
                cp865::to_utf8(f.assembly.ErrorMessage);
    return f;
  }
  for (const TestCase& c : cases) {
    f.results.push_back(run_case(program.machine, c));
    if (f.results.back().passed) ++f.passed;
  }
  return f;
}

std::size_t display_width(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char b) { return (b & 0xC0) != 0x80; }));
}

std::string padded(std::string_view utf8, std::size_t width) {
  std::string s(utf8);
  const std::size_t w = display_width(utf8);
  if (w < width) s.append(width - w, ' ');
  return s;
}

std::string case_line(std::size_t index, const TestCase& c, const CaseResult& r) {
  return cp865::to_utf8("tilfælde "_cp) + std::to_string(index + 1) + " (" + case_text(c) +
         "): " + verdict(c, r);
}

// How many files passed every case, and how many cases passed in all.
struct Totals {
  std::size_t files_passed = 0, cases_passed = 0;
};
Totals totals_of(std::span<const FileResult> results, std::span<const TestCase> cases) {
  Totals t;
  for (const FileResult& f : results) {
    if (f.problem.empty() && f.passed == cases.size()) ++t.files_passed;
    t.cases_passed += f.passed;
  }
  return t;
}

void write_table(std::ostream& out, std::span<const FileResult> results,
                 std::span<const TestCase> cases, bool show_all) {
  std::size_t name_width = 0;
  for (const FileResult& f : results) name_width = std::max(name_width, display_width(f.shown));
  const std::string total = std::to_string(cases.size());
  for (const FileResult& f : results) {
    std::string count;
    append_right_aligned(count, std::to_string(f.passed), total.size());
    out << padded(f.shown, name_width) << "  " << count << '/' << total << "  ";
    const auto first_failed = std::find_if(f.results.begin(), f.results.end(),
                                           [](const CaseResult& r) { return !r.passed; });
    if (!f.problem.empty()) {
      out << f.problem;
    } else if (first_failed == f.results.end()) {
      out << cp865::to_utf8("bestået"_cp);
    } else {
      const auto n = static_cast<std::size_t>(first_failed - f.results.begin());
      out << case_line(n, cases[n], *first_failed);
    }
    out << '\n';
    if (show_all)
      for (std::size_t n = 0; n < f.results.size(); ++n)
        out << "    " << case_line(n, cases[n], f.results[n]) << '\n';
  }
  const Totals totals = totals_of(results, cases);
  out << cp865::to_utf8("Bestået: "_cp) << totals.files_passed << " af " << results.size()
      << " filer, " << totals.cases_passed << " af " << results.size() * cases.size()
      << cp865::to_utf8(" tilfælde\n"_cp);
}

// --- JSON ---------------------------------------------------------------------------------

std::string json_string(std::string_view utf8) {
  std::string s = "\"";
  for (const char ch : utf8) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (u < 0x20) {
      s += "\\u00";
      append_hex_byte(s, u);
    } else {
      s += ch;
    }
  }
  return s + '"';
}

std::string json_numbers(std::span<const std::int32_t> values) {
  return "[" + joined_numbers(values, ", ") + "]";
}

std::string_view json_end(RunEnd end) {
  switch (end) {
    case RunEnd::kStop:
      return "stop";
    case RunEnd::kDivisionByZero:
      return "division_by_zero";
    case RunEnd::kInputEnded:
      return "input_ended";
    case RunEnd::kStepLimit:
      return "step_limit";
    default:
      return "other";  // a case's run ends in none of the others
  }
}

void write_json(std::ostream& out, std::string_view cases_shown,
                std::span<const FileResult> results, std::span<const TestCase> cases, int status) {
  out << "{\n  \"cases_file\": " << json_string(cases_shown) << ",\n  \"files\": [";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const FileResult& f = results[i];
    out << (i > 0 ? ",\n" : "\n") << "    {\"file\": " << json_string(f.shown)
        << ", \"passed\": " << f.passed << ", \"total\": " << cases.size() << ", \"error\": ";
    if (f.problem.empty()) {
      out << "null";
    } else if (f.unreadable) {
      out << "{\"kind\": \"read\", \"message\": " << json_string(f.problem) << '}';
    } else {
      out << "{\"kind\": \"assembly\", \"line\": " << f.assembly.ErrorLine + 1
          << ", \"column\": " << f.assembly.ErrorColumn
          << ", \"message\": " << json_string(cp865::to_utf8(f.assembly.ErrorMessage)) << '}';
    }
    out << ",\n     \"cases\": [";
    for (std::size_t n = 0; n < cases.size(); ++n) {
      const TestCase& c = cases[n];
      out << (n > 0 ? ",\n" : "\n") << "       {\"line\": " << c.line
          << ", \"input\": " << json_numbers(c.inputs)
          << ", \"expected\": " << json_numbers(c.expected);
      if (n < f.results.size()) {
        const CaseResult& r = f.results[n];
        out << ", \"output\": " << json_numbers(r.output)
            << ", \"output_count\": " << r.output_count << ", \"end\": \"" << json_end(r.end)
            << "\", \"steps\": " << r.steps << ", \"passed\": " << (r.passed ? "true" : "false")
            << ", \"message\": " << json_string(verdict(c, r)) << '}';
      } else {
        out << ", \"output\": [], \"output_count\": 0, \"end\": null, \"steps\": 0"
            << ", \"passed\": false, \"message\": " << json_string(f.problem) << '}';
      }
    }
    out << "]}";
  }
  const Totals totals = totals_of(results, cases);
  out << "\n  ],\n  \"files_passed\": " << totals.files_passed
      << ",\n  \"files_total\": " << results.size()
      << ",\n  \"cases_passed\": " << totals.cases_passed
      << ",\n  \"cases_total\": " << results.size() * cases.size() << ",\n  \"status\": " << status
      << "\n}\n";
}

// The lines of the cases file; false, with the message on err, when it cannot be read.
bool read_cases_file(const std::string& typed, FileSystem& files, std::vector<std::string>& lines,
                     std::ostream& err) {
  const std::string shown = shown_name(typed);
  std::string path;
  std::unique_ptr<TextReader> file;
  const int error = file_path(typed, path) ? files.open_text_file(path, file) : kDosInvalidName;
  if (error != kDosOk) {
    err << shown << ": " << cp865::to_utf8(open_error_text(error)) << '\n';
    return false;
  }
  std::string line;
  while (!file->at_end()) {
    if (file->read_line(line, kLongestCasesLine + 1) != kDosOk) {
      err << shown << ": " << cp865::to_utf8("Fejl under læsning af fil"_cp) << '\n';
      return false;
    }
    lines.push_back(line);
  }
  file->close();
  return true;
}

}  // namespace

bool parse_cases(std::span<const std::string> lines, std::uint64_t max_steps,
                 std::vector<TestCase>& cases, CasesError& error) {
  cases.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line_number = static_cast<int>(i) + 1;
    std::string_view line = lines[i];
    // An editor may begin a UTF-8 file with a byte order mark.
    if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (line.size() > kLongestCasesLine)
      return fail(error, line_number, static_cast<int>(kLongestCasesLine) + 1,
                  "linien er for lang");
    line = line.substr(0, line.find(';'));
    const std::vector<CaseWord> tokens = tokens_of(line);
    if (tokens.empty()) continue;
    if (tokens[0].text == "maks" || tokens[0].text == "MAKS") {
      if (tokens.size() != 2 || !parse_step_limit(tokens[1].text, max_steps))
        return fail(error, line_number, tokens.size() > 1 ? tokens[1].column : tokens[0].column,
                    "efter maks skal stå ét helt tal fra 1"_cp);
      continue;
    }
    TestCase c;
    c.line = line_number;
    c.max_steps = max_steps;
    bool arrow = false;
    for (const CaseWord& t : tokens) {
      if (t.text == "=>") {
        if (arrow) return fail(error, line_number, t.column, "=> står to gange"_cp);
        arrow = true;
        continue;
      }
      std::int32_t value = 0;
      if (!machine_number(t.text, value))
        return fail(error, line_number, t.column,
                    "ventede et helt tal fra -32768 til 32767, ikke "_cp, t.text);
      (arrow ? c.expected : c.inputs).push_back(value);
    }
    if (!arrow)
      return fail(error, line_number, static_cast<int>(line.size()) + 1,
                  "=> mangler mellem tallene til IND og dem, UD skal skrive"_cp);
    cases.push_back(std::move(c));
  }
  if (cases.empty()) return fail(error, 0, 0, "filen har ingen testtilfælde"_cp);
  return true;
}

CaseResult run_case(const MachineState& program, const TestCase& c) {
  CaseResult result;
  MachineState m = program;
  CaseIo io(c, result);
  const RunReport report = run_machine(m, io, c.max_steps);
  result.end = report.end;
  result.steps = report.steps;
  result.passed = report.end == RunEnd::kStop && !io.wrong();
  return result;
}

std::string verdict(const TestCase& c, const CaseResult& r) {
  switch (r.end) {
    case RunEnd::kStop:
      break;
    case RunEnd::kDivisionByZero:
      return std::string(kDivisionByZeroLine);
    case RunEnd::kInputEnded:
      return "ventede mere input";
    case RunEnd::kStepLimit:
      return cp865::to_utf8("stoppede ikke efter "_cp) + std::to_string(c.max_steps) + " ordrer";
    default:
      return "afbrudt";
  }
  if (r.passed) return cp865::to_utf8("bestået"_cp);
  std::string s = "ventede " + (c.expected.empty() ? "intet" : numbers_text(c.expected));
  s += ", fik " + (r.output.empty() ? "intet" : numbers_text(r.output));
  if (r.output_count > r.output.size()) s += " ...";
  return s;
}

int test_files(const BatchCommand& command, std::ostream& out, std::ostream& err,
               FileSystem& files) {
  std::vector<std::string> lines;
  if (!read_cases_file(command.cases, files, lines, err)) return batch_status::kNoFile;
  std::vector<TestCase> cases;
  CasesError error;
  if (!parse_cases(lines, command.max_steps, cases, error)) {
    err << shown_name(command.cases);
    if (error.line > 0) err << ':' << error.line << ':' << error.column;
    err << ": " << error.message << '\n';
    return batch_status::kAssemblyError;
  }
  std::vector<FileResult> results;
  int status = batch_status::kStopped;
  for (const std::string& typed : command.files) {
    results.push_back(test_file(typed, cases, files, err));
    const FileResult& f = results.back();
    if (f.unreadable)
      status = worse_status(status, batch_status::kNoFile);
    else if (f.passed < cases.size())
      status = worse_status(status, batch_status::kCaseFailed);
  }
  if (command.json)
    write_json(out, shown_name(command.cases), results, cases, status);
  else
    write_table(out, results, cases, command.show_all);
  return status;
}

}  // namespace breko
