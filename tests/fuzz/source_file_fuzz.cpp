// A source file of any bytes through Load's reader, from the host file system, with a read
// failing where the first byte says; then, when the text is all of the file, through Save and
// Load again.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/source_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/cp865.h"
#include "platform/file_system.h"
#include "reliability/program_invariants.h"
#include "support/failing_file_system.h"
#include "support/temp_directory.h"
#include "support/text_helpers.h"

namespace breko::fuzz {
namespace {

using testing::padded;

// A line as the reading rules cut the file: its bytes and how it ended.
struct FileLine {
  std::string bytes;
  LineEnd end = LineEnd::kNone;
};

// The lines a text file holds by the reading rules: a line ends at CR with an optional LF
// after it, or at a lone LF; a Ctrl-Z ends the file, also in the middle of a line.
std::vector<FileLine> lines_of(std::string_view bytes) {
  std::vector<FileLine> lines;
  std::size_t i = 0;
  bool ended = false;
  while (!ended && i < bytes.size() && bytes[i] != '\x1A') {
    FileLine line;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\x1A') {
        ended = true;
        break;
      }
      ++i;
      if (c == '\r') {
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        line.end = LineEnd::kCrLf;
        break;
      }
      if (c == '\n') {
        line.end = LineEnd::kLf;
        break;
      }
      line.bytes += c;
    }
    lines.push_back(line);
  }
  return lines;
}

// UTF-8 as the C library's converter reads it, independently of the program's decoder.
struct Decoded {
  std::u32string characters;
  bool valid = true;
};

// The characters of a line as read (at most kSourceLineBytes of it). A line read to that
// width may end in a sequence cut off there: a tail that continuation bytes would complete.
Decoded decode(std::string_view bytes) {
  const auto convert = [](std::string_view in, std::u32string& out, std::size_t& used) {
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    std::string input(in);
    std::string output(input.size() * 4 + 4, '\0');
    char* ip = input.data();
    std::size_t il = input.size();
    char* op = output.data();
    std::size_t ol = output.size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1);
    const int error = ok ? 0 : errno;
    iconv_close(cd);
    used = input.size() - il;
    for (std::size_t k = 0; k + 4 <= output.size() - ol; k += 4) {
      char32_t c = 0;
      for (std::size_t b = 4; b-- > 0;) c = (c << 8) | static_cast<unsigned char>(output[k + b]);
      out += c;
    }
    return error;
  };
  Decoded d;
  std::size_t used = 0;
  const int error = convert(bytes, d.characters, used);
  if (error == 0) return d;
  const std::string_view tail = bytes.substr(used);
  d.valid = false;
  if (bytes.size() < kSourceLineBytes || tail.size() >= 4) return d;
  for (const char filler : {'\x80', '\xBF'}) {
    std::u32string ignored;
    std::size_t completed = 0;
    convert(std::string(tail) + std::string(4 - tail.size(), filler), ignored, completed);
    if (completed > tail.size()) d.valid = true;
  }
  return d;
}

// What the reader must make of the lines it read: the form, and each line's CP865 text.
struct Expected {
  SourceForm form;
  std::vector<std::string> texts;
  std::vector<bool> unknown;  // a "?" for a character the code page lacks in the first 22
};

Expected expected_reading(std::vector<FileLine> lines) {
  Expected e;
  bool crlf = false, lf = false, valid = true, multi_byte = false;
  std::vector<Decoded> decoded;
  for (FileLine& line : lines) {
    line.bytes.resize(std::min(line.bytes.size(), kSourceLineBytes));
    crlf = crlf || line.end == LineEnd::kCrLf;
    lf = lf || line.end == LineEnd::kLf;
    decoded.push_back(decode(line.bytes));
    valid = valid && decoded.back().valid;
    for (const char32_t c : decoded.back().characters) multi_byte = multi_byte || c >= 0x80;
  }
  if (lf && !crlf) e.form.line_end = LineEnd::kLf;
  const bool utf8 = valid && multi_byte;
  if (utf8) {
    e.form.encoding = SourceForm::Encoding::kUtf8;
    std::u32string& first = decoded.front().characters;
    e.form.byte_order_mark = !first.empty() && first.front() == 0xFEFF &&
                             lines.front().bytes.starts_with("\xEF\xBB\xBF");
    if (e.form.byte_order_mark) first.erase(0, 1);
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (!utf8) {
      e.texts.push_back(lines[n].bytes);
      e.unknown.push_back(false);
      continue;
    }
    std::string text;
    bool unknown = false;
    for (const char32_t c : decoded[n].characters) {
      const auto code = cp865::from_unicode(c);
      if (!code && text.size() < kLineWidth) unknown = true;
      text += code ? static_cast<char>(*code) : '?';
    }
    e.texts.push_back(text);
    e.unknown.push_back(unknown);
  }
  for (const std::string& text : e.texts)
    if (text.size() < kLineWidth) e.form.padded = false;
  return e;
}

// A text and a view the reader must replace whole.
void fill_with_old_program(SourceText& text, EditorView& view) {
  text.set_line_text(0, "OLD");
  for (int i = 1; i < 40; ++i) {
    text.insert_line(i);
    text.set_line_text(i, "OLD LINE " + std::to_string(i));
  }
  view = {20, 5, 7, false};
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  using testing::FailingFileSystem;
  if (size == 0) return 0;
  const testing::TempDirectory directory;
  // The first byte: the read that fails, counted from 1; 0 for none.
  const int failing_read = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  directory.put("IN.BRK", bytes);

  HostFileSystem host(directory.path());
  FailingFileSystem files(host);
  if (failing_read > 0)
    files.fail(FailingFileSystem::Operation::kRead, failing_read, kDosReadFault);
  std::unique_ptr<TextReader> reader;
  require(files.open_text_file("IN.BRK", reader) == kDosOk, "the file written cannot be opened");

  SourceText text;
  EditorView view;
  fill_with_old_program(text, view);
  const SourceReadResult read = read_source_text(*reader, text, view);
  reader->close();
  require(testing::source_text_problem(text));
  require(view == EditorView{}, "the view was not reset");

  const std::vector<FileLine> lines = lines_of(bytes);
  // At most 206 lines are read: enough to know a file is too long.
  const int lines_read = std::min<int>(static_cast<int>(lines.size()), kMaxLines + 5);
  const int reads = files.calls(FailingFileSystem::Operation::kRead);
  const bool failed = failing_read > 0 && failing_read <= reads;
  require(read.read_error == failed, "a read error was lost or made up");
  // A failed read ends the file; the lines before it are whole.
  const int whole = failed ? failing_read - 1 : lines_read;
  require(reads == (failed ? failing_read : lines_read),
          "lines were read more than once or skipped");
  std::vector<FileLine> read_lines(lines.begin(), lines.begin() + whole);
  if (failed) read_lines.push_back({});  // the line whose read failed: nothing of it
  const Expected expected = expected_reading(read_lines);
  require(read.form == expected.form, "the file's encoding or line end was misjudged");
  bool unknown = false;
  for (int i = 0; i < whole && i < kMaxLines; ++i) {
    const auto n = static_cast<std::size_t>(i);
    require(text.line_text(i) == padded(expected.texts[n]),
            "a line was not read as the file holds it");
    unknown = unknown || expected.unknown[n];
  }
  if (failed) return 0;
  require(read.unknown_characters == unknown, "a character read as \"?\" was not told apart");
  require(text.last_line() == (lines.empty() ? 0 : std::min(lines_read, kMaxLines) - 1),
          "the text does not have the file's lines");
  require(read.too_long == (lines_read > kMaxLines), "a too long file was not told apart");
  bool long_lines = false;
  for (int i = 0; i < lines_read; ++i)
    long_lines = long_lines || expected.texts[static_cast<std::size_t>(i)].size() > kLineWidth;
  require(read.long_lines == long_lines, "a long line was not told apart");

  // A text that is all of its file, saved in the form it came in, loads as the same text in
  // the same form.
  if (read.long_lines || read.too_long || read.unknown_characters) return 0;
  std::unique_ptr<TextWriter> writer;
  require(host.create_text_file("OUT.BRK", writer) == kDosOk, "the text cannot be saved");
  require(write_source_text(*writer, text, read.form) && writer->close() == kDosOk,
          "the text was not saved whole");
  std::unique_ptr<TextReader> again;
  require(host.open_text_file("OUT.BRK", again) == kDosOk, "the saved text cannot be opened");
  SourceText reloaded;
  const SourceReadResult second = read_source_text(*again, reloaded, view);
  require(reloaded == text, "the saved text loads as another text");
  // A saved file of ASCII alone is CP865 by the reading rule (a TAB read from a ○ is saved
  // as a TAB), which reads as the same text.
  const std::string saved = directory.bytes_of("OUT.BRK");
  SourceForm kept = read.form;
  if (std::all_of(saved.begin(), saved.end(), [](char c) { return (c & 0x80) == 0; }))
    kept.encoding = SourceForm::Encoding::kCp865;
  require(second.form == kept, "the saved text loads in another form");
  return 0;
}
