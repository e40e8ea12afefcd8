#include "core/source_file.h"

#include <algorithm>
#include <vector>

#include "core/file_names.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

using namespace breko::literals;

namespace {

// Lines are read up to this index, a few past the last one kept, so that a file just over the
// limit is known to be too long.
constexpr int kLastLineRead = kLastLineIndex + 5;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether `tail`, where the end of a line read to its full width may have cut a sequence, is
// the start of one: continuation bytes after it would complete a valid sequence.
bool is_cut_sequence(std::string_view tail) {
  if (tail.size() >= 4) return false;
  for (const char filler : {'\x80', '\xBF'}) {
    std::string whole(tail);
    whole.append(4 - tail.size(), filler);
    std::size_t i = 0;
    if (cp865::decode_utf8(whole, i) && i > tail.size()) return true;
  }
  return false;
}

struct Utf8Reading {
  bool valid = true;
  bool multi_byte = false;  // a sequence of more than one byte
};

Utf8Reading read_as_utf8(std::string_view line) {
  Utf8Reading reading;
  const bool may_be_cut = line.size() >= kSourceLineBytes;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t from = i;
    if (!cp865::decode_utf8(line, i)) {
      reading.valid = may_be_cut && is_cut_sequence(line.substr(from));
      break;
    }
    if (i - from > 1) reading.multi_byte = true;
  }
  return reading;
}

// The CP865 text of a UTF-8 line: "?" for a character the code page lacks, nothing for a
// sequence cut off at the end. `unknown` tells whether a "?" stands in the first 22 places.
std::string cp865_of_utf8(std::string_view line, bool& unknown) {
  std::string text;
  for (std::size_t i = 0; i < line.size();) {
    const auto c = cp865::decode_utf8(line, i);
    if (!c) break;
    const auto code = cp865::from_unicode(*c);
    if (!code && text.size() < static_cast<std::size_t>(kLineWidth)) unknown = true;
    text += code ? static_cast<char>(*code) : '?';
  }
  return text;
}

// A line as a UTF-8 file holds it. Each code is written as the screen shows it, so a low code
// is its VGA symbol (§ for 15h, → for 1Ah): never a line end or a Ctrl-Z that would cut the
// file. NUL and TAB stay themselves, as a file read in holds them.
std::string utf8_of_cp865(std::string_view line) {
  std::string out;
  for (const char ch : line) {
    const auto code = static_cast<std::uint8_t>(ch);
    cp865::append_utf8(out, code == 0x00 || code == '\t' ? char32_t{code} : cp865::kGlyphs[code]);
  }
  return out;
}

// Line i as the form writes its characters, before any encoding.
std::string_view written_chars(const SourceText& text, int i, const SourceForm& form) {
  std::string_view chars = text.line_text(i);
  if (!form.padded) chars = chars.substr(0, chars.find_last_not_of(' ') + 1);
  return chars;
}

// Whether the CP865 bytes of the text, every line UTF-8 and one a sequence of more than one
// byte, would be read back as UTF-8 (the reader's rule below): box drawing and Greek letters
// before accented ones can do that.
bool reads_as_utf8(const SourceText& text, const SourceForm& form) {
  bool multi_byte = false;
  for (int i = 0; i <= text.last_line(); ++i) {
    const Utf8Reading reading = read_as_utf8(written_chars(text, i, form));
    if (!reading.valid) return false;
    multi_byte = multi_byte || reading.multi_byte;
  }
  return multi_byte;
}

}  // namespace

bool write_source_text(TextWriter& file, const SourceText& text, SourceForm form) {
  // A text that would come back changed in CP865 is written in UTF-8, which holds every code
  // page character: saved and loaded again, a text is the same text.
  if (form.encoding == SourceForm::Encoding::kCp865 && reads_as_utf8(text, form))
    form.encoding = SourceForm::Encoding::kUtf8;
  const bool utf8 = form.encoding == SourceForm::Encoding::kUtf8;
  bool written = true;
  for (int i = 0; i <= text.last_line(); ++i) {
    const std::string_view chars = written_chars(text, i, form);
    std::string line = utf8 ? utf8_of_cp865(chars) : std::string(chars);
    if (i == 0 && utf8 && form.byte_order_mark) line.insert(0, kByteOrderMark);
    if (file.write_line(line, form.line_end) != kDosOk) written = false;
  }
  return written;
}

SourceReadResult read_source_text(TextReader& file, SourceText& text, EditorView& view) {
  SourceReadResult result;
  clear_text(text, view);
  std::vector<std::string> lines;
  bool crlf = false, lf = false;
  std::string line;
  while (!file.at_end() && static_cast<int>(lines.size()) <= kLastLineRead) {
    if (file.read_line(line, kSourceLineBytes) != kDosOk) result.read_error = true;
    crlf = crlf || file.line_end() == LineEnd::kCrLf;
    lf = lf || file.line_end() == LineEnd::kLf;
    lines.push_back(line);
  }
  if (lf && !crlf) result.form.line_end = LineEnd::kLf;

  bool valid = true, multi_byte = false;
  for (const std::string& l : lines) {
    const Utf8Reading reading = read_as_utf8(l);
    valid = valid && reading.valid;
    multi_byte = multi_byte || reading.multi_byte;
  }
  const bool utf8 = valid && multi_byte;
  if (utf8) {
    result.form.encoding = SourceForm::Encoding::kUtf8;
    result.form.byte_order_mark = lines.front().starts_with(kByteOrderMark);
    if (result.form.byte_order_mark) lines.front().erase(0, kByteOrderMark.size());
  }

  for (std::size_t n = 0; n < lines.size(); ++n) {
    const bool kept = n <= static_cast<std::size_t>(kLastLineIndex);
    bool unknown = false;
    const std::string chars = utf8 ? cp865_of_utf8(lines[n], unknown) : lines[n];
    if (kept) text.set_line_text(static_cast<int>(n), chars);
    result.unknown_characters = result.unknown_characters || (kept && unknown);
    if (chars.size() > static_cast<std::size_t>(kLineWidth)) result.long_lines = true;
    if (chars.size() < static_cast<std::size_t>(kLineWidth)) result.form.padded = false;
  }
  const int count = static_cast<int>(lines.size());
  result.too_long = count > kMaxLines || file.cut_short();
  if (count > 0) text.set_last_line(std::min(kLastLineIndex, count - 1));
  return result;
}

std::string_view open_error_text(int dos_error) {
  switch (dos_error) {
    case kDosFileNotFound:
      return "Fil findes ikke";
    case kDosPathNotFound:
      return "Katalogsti findes ikke";
    default:
      return "Fejl i filnavn";
  }
}

std::array<std::string_view, 2> read_problem_text(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::kReadError:
      return {"Fejl under læsning"_cp, "af fil"};
    case ReadProblem::kTooLong:
      return {"Filen er for lang. Alt", "efter linie 200 ignoreret."};
    case ReadProblem::kUnknownCharacters:
      return {"Nogle tegn i filen findes", "ikke i BREKO: vist som ?"};
    case ReadProblem::kLongLines:
      break;
  }
  return {"Lange linier i filen er", "ikke fuldt indlæst"_cp};
}

std::string remembered_file_name(std::string_view path) {
  const SplitPath parts = split_path(path);
  // Host names keep the case they were given, so ".brc" is the second extension as well.
  return dos::same_name(parts.extension, ".BRC") ? parts.base : parts.base + parts.extension;
}

void upper_case_letters(std::string& text) {
  for (char& c : text) c = cp865::to_upper(c);
}

}  // namespace breko
