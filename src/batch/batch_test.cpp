/*
 * Runs pupils' programs on test cases and writes the results as a table, JSON, CSV or Gradescope
 * files. test_files settles which programs to run and where the cases come from; test_file then
 * makes one FileResult for each program, and the writers only read those. In a FileResult, results
 * runs parallel to cases.cases: entry n belongs to case n, and results stays empty when the
 * program was not run. A problem outranks the cases that passed, in the verdict, the points and
 * the exit status alike.
 */
#include "batch/batch_test.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "batch/batch.h"
#include "batch/batch_report.h"
#include "batch/batch_source.h"
#include "core/source_file.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// Standard input given as the cases file is read whole; a cases file is small.
constexpr std::size_t kLongestCasesInput = 1 << 22;


// "3 4 => 12", as the case is written, after its name.
std::string case_text(const TestCase& c) {
  // A case without inputs starts at the arrow, "=> 12", and one that expects no output ends there,
  // "3 4 =>".
  std::string s = numbers_text(c.inputs);
  s += s.empty() ? "=>" : " =>";
  if (!c.expected.empty()) s += ' ' + numbers_text(c.expected);
  return c.name.empty() ? s : c.name + ": " + s;
}

// What became of one pupil's file.
struct FileResult {
  std::string shown;    // the name, UTF-8
  std::string problem;  // UTF-8: why it was not run or cannot pass, empty when it can
  // At most one of these two flags is set, and problem is then set as well. They choose the kind
  // of error that write_json tells; an empty program or bad case lines set neither.
  bool unreadable = false;
  bool not_assembled = false;
  AssemblyResult assembly;  // when the problem is an assembly error
  std::vector<std::string> warnings;
  Cases cases;  // the cases it was tried on
  std::vector<CaseResult> results;
  // Cases that passed are still counted when a rule is broken; only points goes back to 0 then.
  std::size_t passed = 0;
  int points = 0;
  // Stays empty when test_file returns before the cases are run, which keeps the file out of
  // write_same_groups.
  std::string shape;  // program_shape, when assembled
  // Both tests are needed: a program that breaks a rule can have passed each of its cases.
  bool all_passed() const { return problem.empty() && passed == cases.cases.size(); }
};

std::string cases_error_text(std::string_view shown, const CasesError& error) {
  std::string s(shown);
  if (error.line > 0) s += ':' + std::to_string(error.line) + ':' + std::to_string(error.column);
  // The message goes through shown_name too, so that a control character in it is written as
  // "\xHH".
  return s + ": " + shown_name(error.message);
}

// given is the cases shared by all the programs, or null when the program's own ;=-lines hold
// them. Each early return leaves results empty and points at 0, with the reason in problem.
FileResult test_file(const std::string& typed, const Cases* given, FileSystem& files,
                     std::uint64_t max_steps) {
  FileResult f;
  std::ostringstream told_in_the_result;  // the warnings go in the file's line instead
  const ProgramFile program = read_program(typed, files, told_in_the_result);
  f.shown = program.name.shown;
  f.assembly = program.assembly;
  f.warnings = program.warnings;
  // Copied before the outcome is looked at, so that a program that cannot be run still has its
  // total and its maximum: with three shared cases it shows 0/3.
  if (given != nullptr) f.cases = *given;
  switch (program.outcome) {
    case ProgramFile::Outcome::kUnreadable:
      f.unreadable = true;
      f.problem = cp865::to_utf8("kan ikke læses: "_cp) + cp865::to_utf8(program.problem);
      return f;
    case ProgramFile::Outcome::kNotAssembled:
      f.not_assembled = true;
      f.problem = "kan ikke assembleres: " + std::to_string(f.assembly.ErrorLine + 1) + ':' +
                  std::to_string(f.assembly.ErrorColumn) + ": " +
                  cp865::to_utf8(f.assembly.ErrorMessage);
      return f;
    case ProgramFile::Outcome::kEmpty:
      f.problem = std::string(kEmptyProgramText);
      return f;
    case ProgramFile::Outcome::kAssembled:
      break;
  }
  if (given == nullptr) {
    CasesError error;
    // The step limit is handed over here, because run_case gets only the machine and the case.
    if (!parse_cases(program_case_lines(program.text), max_steps, f.cases, error)) {
      f.problem = error.line == 0 ? "har ingen ;=-linier med tilfælde"
                                  : cases_error_text("fejl i ;=-linie", error).substr(0);
      return f;
    }
  }
  f.shape = program_shape(program.machine, program.code_cells);
  for (const TestCase& c : f.cases.cases) {
    // program is const, so each case starts from the machine as it was assembled, and what one run
    // stores does not reach the next.
    f.results.push_back(run_case(program.machine, c));
    if (f.results.back().passed) {
      ++f.passed;
      f.points += c.points;
    }
  }
  // The rules are checked on the instructions in the code cells, whether a run reached them or
  // not. This comes after the cases, so a broken rule leaves a problem together with filled
  // results; the JSON and Gradescope writers know it by that pair.
  f.problem = rule_failure(f.cases.rules, codes_used(program.machine, program.code_cells));
  if (!f.problem.empty()) f.points = 0;
  return f;
}

std::size_t display_width(std::string_view utf8) {
  // Counts the bytes that do not continue a UTF-8 character (those are 10xxxxxx). "æ" is C3 A6 and
  // counts as 1, where size() would give 2 and push the table's columns out of line.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char b) { return (b & 0xC0) != 0x80; }));
}

std::string padded(std::string_view utf8, std::size_t width) {
  std::string s(utf8);
  const std::size_t w = display_width(utf8);
  // A text already wide enough is returned whole; the test also keeps width - w from wrapping
  // round below zero.
  if (w < width) s.append(width - w, ' ');
  return s;
}

std::string case_label(std::size_t index, const TestCase& c) {
  // index counts from 0 and the label from 1: index 0 gives "tilfælde 1 (3 4 => 12)".
  return cp865::to_utf8("tilfælde "_cp) + std::to_string(index + 1) + " (" + case_text(c) + ")";
}

// The verdict with the doubt of a case that passed.
std::string case_message(const TestCase& c, const CaseResult& r) {
  std::string s = verdict(c, r);
  if (const std::string doubt = doubt_text(c, r); !doubt.empty())
    s += cp865::to_utf8(", men "_cp) + doubt;
  return s;
}

// The file's first failing case, or its problem; "bestået" and the first doubt when it passed.
std::string file_verdict(const FileResult& f) {
  std::string s;
  const auto first_failed = std::find_if(f.results.begin(), f.results.end(),
                                         [](const CaseResult& r) { return !r.passed; });
  // The problem comes first, so a broken rule is told even when a case failed as well.
  if (!f.problem.empty()) {
    s = f.problem;
  } else if (first_failed != f.results.end()) {
    // The distance from the start is the case's index too, since results and cases run parallel.
    const auto n = static_cast<std::size_t>(first_failed - f.results.begin());
    s = case_label(n, f.cases.cases[n]) + ": " + verdict(f.cases.cases[n], *first_failed);
  } else {
    s = cp865::to_utf8("bestået"_cp);
    for (std::size_t n = 0; n < f.results.size(); ++n)
      if (f.results[n].doubtful(f.cases.cases[n])) {
        s += " (!) " + case_label(n, f.cases.cases[n]) + ": " +
             doubt_text(f.cases.cases[n], f.results[n]);
        break;
      }
  }
  // Load's warnings follow whichever verdict was chosen above.
  for (const std::string& w : f.warnings) s += "; " + w;
  return s;
}

std::size_t cases_total(std::span<const FileResult> results) {
  std::size_t n = 0;
  // Counts the cases a file has, not those that were run, so a program that cannot be read does
  // not make the shared total smaller.
  for (const FileResult& f : results) n += f.cases.cases.size();
  return n;
}

// How many files passed every case, and how many cases passed in all.
struct Totals {
  std::size_t files_passed = 0, cases_passed = 0, cases_total = 0;
};
Totals totals_of(std::span<const FileResult> results) {
  Totals t;
  for (const FileResult& f : results) {
    if (f.all_passed()) ++t.files_passed;
    t.cases_passed += f.passed;
  }
  t.cases_total = cases_total(results);
  return t;
}

void write_table(std::ostream& out, std::span<const FileResult> results, bool show_all) {
  // The name column is as wide as the widest name and the count as wide as the longest total.
  // passed never exceeds its file's total, so it fits: 3 of 12 is written " 3/12".
  std::size_t name_width = 0, total_width = 1;
  for (const FileResult& f : results) {
    name_width = std::max(name_width, display_width(f.shown));
    total_width = std::max(total_width, std::to_string(f.cases.cases.size()).size());
  }
  for (const FileResult& f : results) {
    std::string count;
    append_right_aligned(count, std::to_string(f.passed), total_width);
    out << padded(f.shown, name_width) << "  " << count << '/' << f.cases.cases.size() << "  "
        << file_verdict(f) << '\n';
    // Goes through results, not cases, so a program that was not run gets no lines here; its
    // problem already stands in the line above.
    if (show_all)
      for (std::size_t n = 0; n < f.results.size(); ++n)
        out << "    " << case_label(n, f.cases.cases[n]) << ": "
            << case_message(f.cases.cases[n], f.results[n]) << '\n';
  }
  const Totals totals = totals_of(results);
  out << cp865::to_utf8("Bestået: "_cp) << totals.files_passed << " af " << results.size()
      << " filer, " << totals.cases_passed << " af " << totals.cases_total
      << cp865::to_utf8(" tilfælde\n"_cp);
}

// --- JSON ---------------------------------------------------------------------------------

std::string json_string(std::string_view utf8) {
  std::string s = "\"";
  for (const char ch : utf8) {
    // Unsigned, because where char is signed a byte such as C3 would be negative and be taken for
    // a control character below.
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
  return "[" + numbers_text(values, ", ") + "]";
}

std::string json_strings(std::span<const std::string> values) {
  std::string s = "[";
  // The separator goes before each element but the first, so an empty list gives "[]" and no comma
  // is left at the end.
  for (std::size_t i = 0; i < values.size(); ++i) s += (i > 0 ? ", " : "") + json_string(values[i]);
  return s + "]";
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
                std::span<const FileResult> results, int status) {
  // An empty cases_shown means that the programs brought their own cases, and is written as null.
  out << "{\n  \"version\": " << kTestJsonVersion << ",\n  \"cases_file\": "
      << (cases_shown.empty() ? "null" : json_string(cases_shown)) << ",\n  \"files\": [";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const FileResult& f = results[i];
    out << (i > 0 ? ",\n" : "\n") << "    {\"file\": " << json_string(f.shown)
        << ", \"passed\": " << f.passed << ", \"total\": " << f.cases.cases.size()
        << ", \"points\": " << f.points << ", \"max_points\": " << f.cases.max_points()
        << ", \"warnings\": " << json_strings(f.warnings) << ", \"error\": ";
    if (f.problem.empty()) {
      out << "null";
    } else if (f.unreadable) {
      out << "{\"kind\": \"read\", \"message\": " << json_string(f.problem) << '}';
    } else if (f.not_assembled) {
      // Line and column are fields of their own here, so the message is the assembler's alone and
      // not f.problem, which has the place written into it.
      out << "{\"kind\": \"assembly\", \"line\": " << f.assembly.ErrorLine + 1
          << ", \"column\": " << f.assembly.ErrorColumn
          << ", \"message\": " << json_string(cp865::to_utf8(f.assembly.ErrorMessage)) << '}';
    } else {
      // With results the cases were run, and the problem can only be a broken rule; without them
      // the program was empty or its case lines could not be used.
      out << "{\"kind\": \"" << (f.results.empty() ? "program" : "rule")
          << "\", \"message\": " << json_string(f.problem) << '}';
    }
    out << ",\n     \"cases\": [";
    // Every case is listed, also when the program was not run, so the length of the list agrees
    // with "total".
    for (std::size_t n = 0; n < f.cases.cases.size(); ++n) {
      const TestCase& c = f.cases.cases[n];
      out << (n > 0 ? ",\n" : "\n") << "       {\"line\": " << c.line
          << ", \"name\": " << json_string(c.name) << ", \"points\": " << c.points
          << ", \"hidden\": " << (c.hidden ? "true" : "false")
          << ", \"input\": " << json_numbers(c.inputs)
          << ", \"expected\": " << json_numbers(c.expected);
      if (n < f.results.size()) {
        const CaseResult& r = f.results[n];
        out << ", \"output\": " << json_numbers(r.output)
            << ", \"output_count\": " << r.output_count << ", \"end\": \"" << json_end(r.end)
            << "\", \"steps\": " << r.steps << ", \"inputs_read\": " << r.inputs_read
            << ", \"wrapped\": " << (r.wrapped ? "true" : "false")
            << ", \"doubtful\": " << (r.doubtful(c) ? "true" : "false")
            << ", \"passed\": " << (r.passed ? "true" : "false")
            << ", \"message\": " << json_string(case_message(c, r)) << '}';
      } else {
        // The same keys as for a case that was run, with empty values and the file's problem as
        // message, so a reader of the JSON needs no special case for a missing key.
        out << ", \"output\": [], \"output_count\": 0, \"end\": null, \"steps\": 0"
            << ", \"inputs_read\": 0, \"wrapped\": false, \"doubtful\": false"
            << ", \"passed\": false, \"message\": " << json_string(f.problem) << '}';
      }
    }
    out << "]}";
  }
  const Totals totals = totals_of(results);
  out << "\n  ],\n  \"files_passed\": " << totals.files_passed
      << ",\n  \"files_total\": " << results.size()
      << ",\n  \"cases_passed\": " << totals.cases_passed
      << ",\n  \"cases_total\": " << totals.cases_total << ",\n  \"status\": " << status
      << "\n}\n";
}

// One pupil's result as Gradescope's autograder reads a results.json.
std::string gradescope_json(const FileResult& f) {
  // points is 0 after a broken rule, while max_score keeps the full sum of the cases.
  std::string s = "{\n  \"score\": " + std::to_string(f.points) +
                  ",\n  \"max_score\": " + std::to_string(f.cases.max_points()) +
                  ",\n  \"output\": " + json_string(f.shown + ": " + file_verdict(f)) +
                  ",\n  \"visibility\": \"visible\",\n  \"stdout_visibility\": \"hidden\"" +
                  ",\n  \"tests\": [";
  for (std::size_t n = 0; n < f.cases.cases.size(); ++n) {
    const TestCase& c = f.cases.cases[n];
    const bool ran = n < f.results.size();
    const bool passed = ran && f.results[n].passed;
    s += n > 0 ? ",\n" : "\n";
    // A case that passed gives 0 points when a rule is broken, though its status stays "passed".
    // The scores of the tests therefore add up to the score at the top.
    s += "    {\"name\": " + json_string(case_label(n, c)) +
         ", \"score\": " + std::to_string(passed && f.problem.empty() ? c.points : 0) +
         ", \"max_score\": " + std::to_string(c.points) +
         ", \"output\": " + json_string(ran ? case_message(c, f.results[n]) : f.problem) +
         ", \"visibility\": \"" + (c.hidden ? "hidden" : "visible") + "\", \"number\": \"" +
         std::to_string(n + 1) + "\", \"tags\": [], \"status\": \"" +
         (passed ? "passed" : "failed") + "\"}";
  }
  // The leading comma relies on a case written before it, which the non-empty results guarantee.
  // The number follows the last case: after three cases this is "4".
  if (!f.problem.empty() && !f.results.empty())  // a rule broken: told as a test of its own
    s += ",\n    {\"name\": \"ordrer\", \"score\": 0, \"max_score\": 0, \"output\": " +
         json_string(f.problem) + ", \"visibility\": \"visible\", \"number\": \"" +
         std::to_string(f.cases.cases.size() + 1) + "\", \"tags\": [], \"status\": \"failed\"}";
  return s + "\n  ]\n}\n";
}

// RFC 4180: a field with a comma, a quote or a line end is quoted, its quotes doubled.
std::string csv_field(std::string_view text) {
  // A field without these characters is written bare. The text a,"b" becomes "a,""b""" with its
  // quotes doubled.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string s = "\"";
  for (const char ch : text) {
    if (ch == '"') s += '"';
    s += ch;
  }
  return s + '"';
}

// The class table for a spreadsheet: UTF-8 with a byte order mark, which makes a spreadsheet
// read the Danish letters as UTF-8, and CR LF line ends.
void write_csv(std::ostream& out, std::span<const FileResult> results) {
  // The column names must stay in the order in which the loop below writes the fields.
  out << "\xEF\xBB\xBF" << cp865::to_utf8("fil,point,maks,bestået,tilfælde,første fejl\r\n"_cp);
  for (const FileResult& f : results) {
    // The last column is left empty for a file that passed, so a text in it marks a file to look
    // at.
    out << csv_field(f.shown) << ',' << f.points << ',' << f.cases.max_points() << ','
        << f.passed << ',' << f.cases.cases.size() << ','
        << csv_field(f.all_passed() ? std::string() : file_verdict(f)) << "\r\n";
  }
}

// The Gradescope results, one folder for each program in `folder`, each with its results.json.
int write_gradescope(const BatchCommand& command, std::span<const FileResult> results,
                     std::ostream& out, std::ostream& err, FileSystem& files) {
  if (!command.out_folder) {
    // Without a folder there is only one stream to write to, and it can hold the results of one
    // program.
    if (results.size() == 1) {
      out << gradescope_json(results[0]);
      return batch_status::kStopped;
    }
    err << "breko: --format gradescope med flere filer skal have --ud MAPPE\n";
    return batch_status::kNoFile;
  }
  std::string folder;
  // Puts the message on err and gives the status to return. The callers return at once, so results
  // written for earlier programs stay and later ones are not written.
  const auto cannot = [&](std::string_view what, std::string_view cp865_text) {
    report_file_problem(err, shown_name(what), cp865_text);
    return batch_status::kNoFile;
  };
  if (!file_path(*command.out_folder, folder) || files.make_directory(folder) != kDosOk)
    return cannot(*command.out_folder, "Mappen kan ikke oprettes");
  for (const FileResult& f : results) {
    // The program's own name without the folder and extension names its results' folder.
    std::string base = f.shown.substr(f.shown.rfind('/') + 1);
    // From "hold1/opg.BRK" the line above leaves "opg.BRK", and this leaves "opg". A name without
    // a dot is kept whole, since rfind then gives npos.
    base = base.substr(0, base.rfind('.'));
    std::string sub;
    if (!file_path(folder + "/" + base, sub) || files.make_directory(sub) != kDosOk)
      return cannot(*command.out_folder + "/" + base, "Mappen kan ikke oprettes");
    std::unique_ptr<TextWriter> file;
    const std::string json = gradescope_json(f);
    bool written = files.create_text_file(sub + "/results.json", file) == kDosOk;
    // write_line adds the line end itself, so the text is handed over line by line.
    // gradescope_json ends with a line end, so find always meets one and the last step puts at on
    // json.size(). Line ends inside strings are escaped and split nothing.
    for (std::size_t at = 0; written && at < json.size();) {
      const std::size_t end = json.find('\n', at);
      written = file->write_line(std::string_view(json).substr(at, end - at), LineEnd::kLf) == kDosOk;
      at = end + 1;
    }
    // file is touched only when it was created and written, as the test stops at the first
    // failure. A close that fails counts as a failed write.
    if (!written || file->close() != kDosOk)
      return cannot(*command.out_folder + "/" + base + "/results.json",
                    "Fejl ved skrivning på fil"_cp);
  }
  return batch_status::kStopped;
}

// The groups of two or more files whose programs are the same, in the order they first come.
void write_same_groups(std::ostream& out, std::span<const FileResult> results) {
  // Keyed by shape, with the files' indices in rising order because they are added in the order of
  // results.
  std::map<std::string, std::vector<std::size_t>> by_shape;
  for (std::size_t i = 0; i < results.size(); ++i)
    if (!results[i].shape.empty()) by_shape[results[i].shape].push_back(i);
  std::vector<std::vector<std::size_t>> groups;
  for (auto& [shape, members] : by_shape)
    if (members.size() > 1) groups.push_back(members);
  // The map orders the groups by the text of their shape. Lists of indices compare by their first
  // element, and no file is in two groups, so {0, 2} now comes before {1, 4}.
  std::sort(groups.begin(), groups.end());
  out << cp865::to_utf8("Ens programmer:"_cp);
  if (groups.empty()) out << " ingen";
  out << '\n';
  for (const auto& group : groups) {
    out << ' ';
    for (const std::size_t i : group) out << ' ' << results[i].shown;
    out << '\n';
  }
}

// The lines of the cases file, or of standard input for "-"; false, with the message on err,
// when they cannot be read.
bool read_cases_file(const std::string& typed, ByteSource& in, FileSystem& files,
                     std::vector<std::string>& lines, std::ostream& err) {
  const std::string shown = shown_name(typed);
  if (typed == kCasesFromStandardInput) {
    std::string all;
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const std::ptrdiff_t n = in.read(buffer.data(), buffer.size());
      // The size is tested before the end of input is, so input that ends just past the limit is
      // refused and not used as it stands. all can pass the limit by no more than one buffer.
      if (n < 0 || all.size() > kLongestCasesInput) {
        err << cp865::to_utf8("breko: Fejl under læsning af standard-input\n"_cp);
        return false;
      }
      if (n == 0) break;
      all.append(buffer.data(), static_cast<std::size_t>(n));
    }
    std::size_t start = 0;
    // A last line without a line end still counts, and a line end at the very end adds no empty
    // line: "a\r\nb\n" gives "a" and "b".
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      if (line.ends_with('\r')) line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
    return true;
  }
  std::string path;
  std::unique_ptr<TextReader> file;
  // A name that CP865 cannot spell is reported as an invalid name, without an attempt to open a
  // file.
  const int error = file_path(typed, path) ? files.open_text_file(path, file) : kDosInvalidName;
  if (error != kDosOk) {
    report_file_problem(err, shown, open_error_text(error));
    return false;
  }
  std::string line;
  while (!file->at_end()) {
    if (file->read_line(line, kLongestCasesLine + 1) != kDosOk) {
      report_file_problem(err, shown, "Fejl under læsning af fil"_cp);
      return false;
    }
    lines.push_back(line);
  }
  file->close();
  return true;
}

}  // namespace

int test_files(const BatchCommand& command, ByteSource& in, std::ostream& out, std::ostream& err,
               FileSystem& files) {
  std::vector<std::string> programs = command.files;
  std::string cases_name = command.cases;
  // A folder first is the class's programs, each with its own cases.
  if (!command.own_cases && is_folder(cases_name, files)) {
    // Placed before the other programs, to keep the order of the command line. Clearing the name
    // skips the cases file below, so cases stays unset and each program is tried on its own
    // ;=-lines.
    const std::vector<std::string> first = expand_folders(std::span(&cases_name, 1), files);
    programs.insert(programs.begin(), first.begin(), first.end());
    cases_name.clear();
  }
  std::optional<Cases> cases;
  if (!command.own_cases && !cases_name.empty()) {
    std::vector<std::string> lines;
    // An error in the cases file ends the command before a program is run, with nothing written on
    // out.
    if (!read_cases_file(cases_name, in, files, lines, err)) return batch_status::kNoFile;
    CasesError error;
    cases.emplace();
    if (!parse_cases(lines, command.max_steps, *cases, error)) {
      err << cases_error_text(shown_name(cases_name), error) << '\n';
      return batch_status::kAssemblyError;
    }
  }
  std::vector<FileResult> results;
  int status = batch_status::kStopped;
  for (const std::string& typed : programs) {
    // A null pointer tells test_file to look for the cases in the program itself.
    results.push_back(test_file(typed, cases ? &*cases : nullptr, files, command.max_steps));
    // The reference holds for this round only, since the next push_back may move the results.
    const FileResult& f = results.back();
    // Only a file that cannot be read gives kNoFile. One that does not assemble, is empty, breaks
    // a rule or fails a case gives kCaseFailed, and the loop goes on so that each program gets its
    // result.
    if (f.unreadable)
      status = worse_status(status, batch_status::kNoFile);
    else if (!f.all_passed())
      status = worse_status(status, batch_status::kCaseFailed);
  }
  const std::string shown_cases = cases ? shown_name(cases_name) : std::string();
  switch (command.format) {
    case BatchCommand::Format::kTable:
      write_table(out, results, command.show_all);
      break;
    case BatchCommand::Format::kJson:
      write_json(out, shown_cases, results, status);
      break;
    case BatchCommand::Format::kCsv:
      write_csv(out, results);
      break;
    case BatchCommand::Format::kGradescope:
      // Writing the folders can fail on its own, so its status is weighed against that of the
      // tests.
      status = worse_status(status, write_gradescope(command, results, out, err, files));
      break;
  }
  if (command.same) write_same_groups(out, results);
  return status;
}

}  // namespace breko
