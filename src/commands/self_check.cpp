#include "commands/self_check.h"

#include <algorithm>

#include "core/test_cases.h"
#include "screen/dialogs.h"
#include "screen/editor_column.h"
#include "screen/help_boxes.h"
#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// The box is the file list's: its frame, colours and place; the report leaves a blank column
// inside the frame on either side.
constexpr int kReportColumn = 4;
constexpr int kReportWidth = 38;
constexpr std::string_view kTitle = "Afprøv opgaven"_cp;
constexpr std::string_view kCloseText = " Tryk på en tast "_cp;
// A case is named by its name or by its numbers, cut to this.
constexpr std::size_t kLabelWidth = 16;

// Cut into rows of `width` at blanks where it can; the rows after the first are indented by two.
void add_wrapped(std::vector<std::string>& rows, std::string text, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  std::string indent;
  while (text.size() > w - indent.size()) {
    const std::size_t room = w - indent.size();
    std::size_t cut = text.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room;
    rows.push_back(indent + text.substr(0, cut));
    text.erase(0, text.find_first_not_of(' ', cut) == std::string::npos
                      ? text.size()
                      : text.find_first_not_of(' ', cut));
    indent = "  ";
  }
  if (!text.empty()) rows.push_back(indent + text);
}

std::string case_label(const TestCase& c) {
  std::string label = c.name.empty() ? numbers_text(c.inputs) + " => " + numbers_text(c.expected)
                                     : cp865::from_utf8(c.name);
  if (label.size() > kLabelWidth) label = label.substr(0, kLabelWidth - 1) + "~";
  return label;
}

std::string case_outcome(const TestCase& c, const CaseResult& r) {
  std::string text = verdict(c, r);
  const std::string doubt = doubt_text(c, r);
  if (!doubt.empty()) text += ", men " + doubt;
  return cp865::from_utf8(text);
}

// The cells up to the last one an instruction word of the last assembly filled.
int code_cells(const LineMap& lines) {
  for (int a = kCellCount - 1; a >= 0; --a)
    if (lines.word_line(a)) return a + 1;
  return 0;
}

std::vector<std::string> how_to_write_one(int width) {
  std::vector<std::string> rows{""};
  add_wrapped(rows, std::string("Teksten har ingen tilfælde at afprøve."_cp), width);
  rows.push_back("");
  add_wrapped(rows, "Skriv et i en kommentarlinie:", width);
  rows.push_back("");
  rows.push_back("    ;= 3 4 => 7");
  rows.push_back("");
  add_wrapped(rows, std::string("IND får 3 og 4, og UD skal skrive 7."_cp), width);
  add_wrapped(rows, std::string("Én linie for hvert tilfælde."_cp), width);
  return rows;
}

}  // namespace

std::vector<std::string> self_check_report(const Program& p, int width) {
  const std::vector<CasesLine> lines = program_case_lines(p.text);
  if (lines.empty()) return how_to_write_one(width);
  Cases cases;
  CasesError error;
  std::vector<std::string> rows{""};
  if (!parse_cases(lines, kDefaultCaseSteps, cases, error)) {
    add_wrapped(rows, std::string("Fejl i tilfældet i linie "_cp) + std::to_string(error.line) + ":", width);
    add_wrapped(rows, cp865::from_utf8(error.message), width);
    return rows;
  }
  std::erase_if(cases.cases, [](const TestCase& c) { return c.hidden; });
  const std::string broken =
      rule_failure(cases.rules, codes_used(p.machine, code_cells(p.assembly.lines)));
  if (!broken.empty()) add_wrapped(rows, "Programmet " + cp865::from_utf8(broken) + ".", width);

  // The last two rows: how many more there are, if any, and the count.
  const std::size_t room = kSelfCheckRows - 2;
  std::size_t passed = 0, shown = 0;
  bool full = false;
  for (const TestCase& c : cases.cases) {
    const CaseResult r = run_case(p.machine, c);
    if (r.passed) ++passed;
    if (full) continue;
    std::vector<std::string> entry;
    add_wrapped(entry, case_label(c) + ": " + case_outcome(c, r), width);
    full = rows.size() + entry.size() > room;
    if (full) continue;
    rows.insert(rows.end(), entry.begin(), entry.end());
    ++shown;
  }
  const std::size_t total = cases.cases.size();
  rows.resize(room);
  rows.push_back(shown < total ? "og " + std::to_string(total - shown) + std::string(" tilfælde mere"_cp)
                               : "");
  rows.push_back(std::to_string(passed) + " af " + std::to_string(total) +
                 std::string(" tilfælde bestået"_cp));
  return rows;
}

void self_check_command(Program& p) {
  const std::vector<std::string> rows = self_check_report(p, kReportWidth);
  // The list box leaves the window at itself: its frame's inside is rows 2..14 from column 3.
  open_list_dialog(p, kTitle);
  for (std::size_t i = 0; i < rows.size(); ++i)
    write_at(p, kReportColumn, static_cast<int>(i) + 2, rows[i]);
  write_at(p, 1 + (43 - static_cast<int>(kCloseText.size())) / 2, 15, kCloseText);
  full_screen_window(p);
  wait_any_key(p);
  close_list_dialog(p);
  // The list box's closer leaves row 6 to the input dialog's; this box has none.
  select_editor_area(p);
  redraw_editor_line(p, 0);
  full_screen_window(p);
  write_at(p, 24, 6, "║"_cp);
  if (p.InstructionHelpShown) show_instruction_help(p);
}

std::string_view self_check_hint(const Program& p) {
  if (program_case_lines(p.text).empty()) return {};
  return "T: afprøv opgaven"_cp;
}

}  // namespace breko
