#include "core/source_file.h"

#include <algorithm>

#include "core/file_names.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

using namespace breko::literals;

namespace {
// How much of one line is read: enough to tell a long line from one of 22 characters.
constexpr std::size_t kReadWidth = 80;
// Lines are read up to this index, a few past the last one kept, so that a file just over the
// limit is known to be too long.
constexpr int kLastLineRead = kLastLineIndex + 5;
}  // namespace

bool write_source_text(TextWriter& file, const SourceText& text) {
  bool written = true;
  for (int i = 0; i <= text.last_line(); ++i)
    if (file.write_line(text.line_text(i)) != kDosOk) written = false;
  return written;
}

SourceReadResult read_source_text(TextReader& file, SourceText& text, EditorView& view) {
  SourceReadResult result;
  clear_text(text, view);
  int n = -1;
  std::string line;
  while (!file.at_end() && n < kLastLineRead) {
    if (file.read_line(line, kReadWidth) != kDosOk) result.read_error = true;
    ++n;
    if (n <= kLastLineIndex) text.set_line_text(n, line);
    if (line.size() > static_cast<std::size_t>(kLineWidth)) result.long_lines = true;
  }
  result.too_long = n > kLastLineIndex;
  if (n >= 0) text.set_last_line(std::min(kLastLineIndex, n));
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
