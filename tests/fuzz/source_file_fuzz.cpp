// A source file of any bytes through Load's reader, from the host file system, with a read
// failing where the first byte says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/source_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/file_system.h"
#include "reliability/program_invariants.h"
#include "support/failing_file_system.h"
#include "support/temp_directory.h"

namespace breko::fuzz {
namespace {

// The lines a text file holds by the reading rules: a line ends at CR with an optional LF
// after it, or at a lone LF; a Ctrl-Z ends the file, also in the middle of a line.
std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  bool ended = false;
  while (!ended && i < bytes.size() && bytes[i] != '\x1A') {
    std::string line;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\x1A') {
        ended = true;
        break;
      }
      ++i;
      if (c == '\r') {
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        break;
      }
      if (c == '\n') break;
      line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string padded(std::string_view line) {
  std::string s(line.substr(0, kLineWidth));
  s.resize(kLineWidth, ' ');
  return s;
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

  const std::vector<std::string> lines = lines_of(bytes);
  // At most 206 lines are read: enough to know a file is too long.
  const int lines_read = std::min<int>(static_cast<int>(lines.size()), kMaxLines + 5);
  const int reads = files.calls(FailingFileSystem::Operation::kRead);
  const bool failed = failing_read > 0 && failing_read <= reads;
  require(read.read_error == failed, "a read error was lost or made up");
  // A failed read ends the file; the lines before it are whole.
  const int whole = failed ? failing_read - 1 : lines_read;
  require(reads == (failed ? failing_read : lines_read),
          "lines were read more than once or skipped");
  for (int i = 0; i < whole && i < kMaxLines; ++i)
    require(text.line_text(i) == padded(lines[static_cast<std::size_t>(i)]),
            "a line was not read as the file holds it");
  if (!failed) {
    require(text.last_line() == (lines.empty() ? 0 : std::min(lines_read, kMaxLines) - 1),
            "the text does not have the file's lines");
    require(read.too_long == (lines_read > kMaxLines), "a too long file was not told apart");
    bool long_lines = false;
    for (int i = 0; i < lines_read; ++i)
      long_lines = long_lines || lines[static_cast<std::size_t>(i)].size() > kLineWidth;
    require(read.long_lines == long_lines, "a long line was not told apart");
  }
  return 0;
}
