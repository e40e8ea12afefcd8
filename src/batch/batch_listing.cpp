/*
 * Prints an assembled program's memory as text, each filled cell beside the source line that
 * filled it, then a table of the defined names. Words come from the machine and line numbers from
 * the assembly's line map, both indexed by address. write_listing finds the last cell worth
 * showing, folds empty runs before it into single rows and hands the rest to listing_line.
 */
#include "batch/batch_listing.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "batch/batch_report.h"

namespace breko {

namespace {

constexpr std::size_t kLineNumberWidth = 5;
constexpr std::size_t kNameWidth = kSignificantNameLength + 2;

// The word cannot decide this, since a line may have filled its cell with 0, and such a cell must
// keep its own row.
bool filled(const LineMap& lines, int a) {
  return lines.cells[static_cast<std::size_t>(a)].line != FilledBy::kNoLine;
}

std::string empty_cells(int first, int last) {
  std::string s;
  append_right_aligned(s, std::to_string(first), 3);
  if (first == last) return s + "        tom celle";
  s += '-';
  s += std::to_string(last);
  return s + "    tomme celler";
}

}  // namespace

std::string listing_line(int address, std::int32_t word, const SourceText& text, FilledBy by) {
  std::string s = image_fields(address, word);
  if (by.line != FilledBy::kNoLine) {
    append_right_aligned(s, std::to_string(by.line + 1), kLineNumberWidth);
    s += "  ";
    s += glyphs_utf8(text.line_text(by.line));
  }
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

void write_listing(std::ostream& out, const ProgramFile& program) {
  const LineMap& lines = program.assembly.lines;
  const auto& cells = program.machine.cells;
  int last = -1;
  for (int a = 0; a < kCellCount; ++a)
    if (filled(lines, a) || cells[static_cast<std::size_t>(a)] != 0) last = a;

  std::string header = "celle    ord  ordre";
  header.resize(image_fields(0, 0).size(), ' ');
  append_right_aligned(header, "linie", kLineNumberWidth);
  out << header << "  tekst\n";
  for (int a = 0; a <= last; ++a) {
    const std::int32_t word = cells[static_cast<std::size_t>(a)];
    if (!filled(lines, a) && word == 0) {
      // With cells 3 to 7 empty, b stops at 7, the row reads 3-7, and setting a to b lets the
      // loop's own step go on at 8.
      int b = a;
      while (b + 1 <= last && !filled(lines, b + 1) && cells[static_cast<std::size_t>(b + 1)] == 0)
        ++b;
      out << empty_cells(a, b) << '\n';
      a = b;
      continue;
    }
    out << listing_line(a, word, program.text, lines.cells[static_cast<std::size_t>(a)]) << '\n';
  }

  std::vector<int> names;
  for (int n = 1; n <= program.symbols.symbol_count(); ++n)
    if (program.symbols.is_defined(n)) names.push_back(n);
  std::stable_sort(names.begin(), names.end(), [&](int x, int y) {
    return program.symbols.symbol_value(x) < program.symbols.symbol_value(y);
  });
  if (names.empty()) return;
  out << "\nnavn      adresse  art\n";
  for (const int n : names) {
    const int address = program.symbols.symbol_value(n);
    std::string s = glyphs_utf8(program.symbols.symbol_name(n));
    // Padding is counted from the CP865 name, one byte to a character, because Ø takes two bytes
    // in UTF-8 and would shift the columns. The min keeps the unsigned difference from wrapping
    // for a long name.
    s.resize(s.size() + kNameWidth - std::min(kNameWidth, program.symbols.symbol_name(n).size()),
             ' ');
    append_right_aligned(s, std::to_string(address), 7);
    const bool variable = lines.cells[static_cast<std::size_t>(address)].variable;
    s += variable ? "  variabel" : "  label";
    out << s << '\n';
  }
}

}  // namespace breko
