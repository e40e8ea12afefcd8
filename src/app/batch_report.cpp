/*
 * Builds the text of batch mode's listings as UTF-8 strings; only write_image sends anything to a
 * stream, one image_line for each cell it lists.
 */
#include "app/batch_report.h"

#include <ostream>

#include "core/word_format.h"
#include "platform/cp865.h"

namespace breko {

namespace {

// The symbolic form as the memory window shows it at program start.
constexpr std::int32_t kOperandMask = 255;

// A number wider than its column is written in full, pushing the rest of the line right. -32768
// just fills the 6 columns of a word.
void append_right_aligned(std::string& out, long n, std::size_t width) {
  const std::string digits = std::to_string(n);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

}  // namespace

std::string image_line(int address, std::int32_t word) {
  std::string line;
  append_right_aligned(line, address, 3);
  append_right_aligned(line, word, 6);
  line += format_symbolic(word, kOperandMask);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

void write_image(std::ostream& out, const MachineState& m) {
  for (int n = 0; n < kCellCount; ++n)
    if (const std::int32_t word = m.cells[static_cast<std::size_t>(n)]; word != 0)
      out << image_line(n, word) << '\n';
}

std::string glyphs_utf8(std::string_view cp865_text) {
  std::string out;
  // The cast matters where char is signed: codes from 128 up would otherwise index the table with
  // a negative number.
  for (const char ch : cp865_text) cp865::append_utf8(out, cp865::kGlyphs[static_cast<std::uint8_t>(ch)]);
  return out;
}

std::string assembly_error_report(std::string_view file_utf8, const SourceText& text,
                                  const AssemblyResult& result) {
  // The line counts from 0 and gets 1 added for the report; the column is printed unchanged.
  const int line = result.ErrorLine;
  const int column = result.ErrorColumn;
  std::string report(file_utf8);
  report += ':' + std::to_string(line + 1) + ':' + std::to_string(column) + ": ";
  report += cp865::to_utf8(result.ErrorMessage);
  report += '\n';
  report += glyphs_utf8(text.line_text(line).substr(0, static_cast<std::size_t>(text.text_end(line))));
  report += '\n';
  // Column 5 gets 4 blanks before the caret. Columns below 1 get none, since a negative count
  // would become a huge size.
  report.append(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ');
  report += "^\n";
  return report;
}

}  // namespace breko
