/*
 * Formats the text that the batch commands share: memory rows, file names, file problems and
 * assembly errors. Messages and program text arrive in CP865 and are turned into UTF-8 as a report
 * is built, while typed names are UTF-8 already and go through shown_name. image_fields is the
 * common base of the plain image row and the listing's row.
 */
#include "batch/batch_report.h"

#include <optional>
#include <ostream>

#include "core/word_format.h"
#include "platform/cp865.h"

namespace breko {

namespace {

// The symbolic form as the memory window shows it at program start.
constexpr std::int32_t kOperandMask = 255;

}  // namespace

void append_right_aligned(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

void append_hex_byte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The widths 3 and 6 are minimums, and -32768 just fills the second. Trailing blanks stay here
// because the listing appends more columns.
std::string image_fields(int address, std::int32_t word) {
  std::string line;
  append_right_aligned(line, std::to_string(address), 3);
  line += ' ';
  append_right_aligned(line, std::to_string(word), 6);
  line += format_symbolic(word, kOperandMask);
  return line;
}

std::string image_line(int address, std::int32_t word) {
  std::string line = image_fields(address, word);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

void write_image(std::ostream& out, const MachineState& m) {
  for (int n = 0; n < kCellCount; ++n)
    if (const std::int32_t word = m.cells[static_cast<std::size_t>(n)]; word != 0)
      out << image_line(n, word) << '\n';
}

std::string shown_name(std::string_view typed) {
  std::string shown;
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t start = i;
    // A UTF-8 character that is no control shows as it is; anything else byte by byte as \xNN
    // (decode_utf8 refuses overlong forms, surrogates and code points past U+10FFFF too).
    const std::optional<char32_t> c = cp865::decode_utf8(typed, i);
    // decode_utf8 moves i past what it read, so bytes holds just that piece. A newline comes out
    // as \x0a and the two-byte control U+0085 as \xc2\x85.
    const std::string_view bytes = typed.substr(start, i - start);
    if (c && *c >= 0x20 && (*c < 0x7F || *c >= 0xA0)) {
      shown += bytes;
      continue;
    }
    for (const char b : bytes) {
      shown += "\\x";
      append_hex_byte(shown, static_cast<unsigned char>(b));
    }
  }
  return shown;
}

void report_file_problem(std::ostream& err, std::string_view shown, std::string_view cp865_text) {
  err << shown << ": " << cp865::to_utf8(cp865_text) << '\n';
}

// The cast to an unsigned byte matters: where char is signed, a letter above 0x7F would otherwise
// index before the table.
std::string glyphs_utf8(std::string_view cp865_text) {
  std::string out;
  for (const char ch : cp865_text)
    cp865::append_utf8(out, cp865::kGlyphs[static_cast<std::uint8_t>(ch)]);
  return out;
}

std::string assembly_error_report(std::string_view file_utf8, const SourceText& text,
                                  const AssemblyResult& result) {
  const int line = result.ErrorLine;
  const int column = result.ErrorColumn;
  std::string report(file_utf8);
  report += ':' + std::to_string(line + 1) + ':' + std::to_string(column) + ": ";
  report += cp865::to_utf8(result.ErrorMessage);
  report += '\n';
  report +=
      glyphs_utf8(text.line_text(line).substr(0, static_cast<std::size_t>(text.text_end(line))));
  report += '\n';
  report.append(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ');
  report += "^\n";
  return report;
}

}  // namespace breko
