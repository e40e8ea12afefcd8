/*
 * Turns a text, its file name and its directory into one run of bytes and reads such bytes back.
 * Writer and reader follow the same order: magic line, name, directory, line count, text lines,
 * then the optional mark line. The header is split at its line ends, each read shortening the
 * shared view, so the parts must be taken in the order they were written. The text itself is read
 * in fixed steps.
 */
#include "core/recovery_format.h"

#include <algorithm>
#include <charconv>

namespace breko {

namespace {

constexpr std::string_view kMagic = "BREKO recovery 1";
constexpr std::string_view kLineEnd = "\r\n";

void add_header_line(std::string& out, std::string_view value) {
  // A CR LF inside a name would end its line early and shift the rest of the header. The cast
  // keeps codes from 80h up from counting as negative where char is signed.
  for (const char c : value.substr(0, kMaxRecoveryHeaderValue))
    out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  out += kLineEnd;
}

// The next CR LF-ended line of `bytes`, taken off it; nothing when there is none.
std::optional<std::string_view> take_line(std::string_view& bytes) {
  const std::size_t end = bytes.find(kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(0, end);
  bytes.remove_prefix(end + kLineEnd.size());
  return line;
}

// After the text, when any line has a stop mark: "stop" and the marked lines' numbers from 0.
// A reader that knows no marks stops at the text and never sees it.
constexpr std::string_view kMarksWord = "stop";

void add_stop_marks(std::string& out, const SourceText& text) {
  if (!text.any_marked()) return;
  out += kMarksWord;
  for (int i = 0; i <= text.last_line(); ++i)
    if (text.marked(i)) out += ' ' + std::to_string(i);
  out += kLineEnd;
}

// The marks of a "stop" line, on lines the text has; anything else in it is passed over.
void read_stop_marks(std::string_view& bytes, SourceText& text) {
  const std::optional<std::string_view> line = take_line(bytes);
  if (!line || !line->starts_with(kMarksWord)) return;
  std::string_view rest = line->substr(kMarksWord.size());
  while (!rest.empty()) {
    // With only blanks left the search gives npos, which min turns into the whole rest; from_chars
    // then fails on the empty range and ends the loop.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    int n = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc{}) return;
    if (n >= 0 && n <= text.last_line()) text.set_mark(n, true);
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
}

}  // namespace

std::string recovery_file_bytes(const SourceText& text, std::string_view file_name,
                                std::string_view directory) {
  std::string out;
  // Four line ends and a count of at most three digits take 11 of the 16 extra bytes; stop marks
  // are not counted in.
  out.reserve(kMagic.size() + file_name.size() + directory.size() + 16 +
              static_cast<std::size_t>(text.last_line() + 1) * (kLineWidth + kLineEnd.size()));
  add_header_line(out, kMagic);
  add_header_line(out, file_name);
  add_header_line(out, directory);
  add_header_line(out, std::to_string(text.last_line() + 1));
  for (int i = 0; i <= text.last_line(); ++i) {
    out += text.line_text(i);
    out += kLineEnd;
  }
  add_stop_marks(out, text);
  return out;
}

std::optional<RecoveredText> read_recovery_file(std::string_view bytes) {
  if (bytes.size() > kMaxRecoveryFileBytes) return std::nullopt;
  const auto magic = take_line(bytes);
  const auto name = take_line(bytes);
  const auto directory = take_line(bytes);
  const auto count_text = take_line(bytes);
  if (!magic || *magic != kMagic || !name || !directory || !count_text) return std::nullopt;
  int count = 0;
  const auto [end, error] =
      std::from_chars(count_text->data(), count_text->data() + count_text->size(), count);
  // The whole line must be digits: "12x" parses as 12 but leaves `end` short of the line's end.
  if (error != std::errc{} || end != count_text->data() + count_text->size() || count < 1 ||
      count > kMaxLines)
    return std::nullopt;

  RecoveredText r{std::string(*name), std::string(*directory), SourceText{}};
  constexpr std::size_t kStored = kLineWidth + kLineEnd.size();
  int whole = 0;
  // Stepping 24 bytes at a time lets a line hold CR LF among its characters. With a count of 3 and
  // 50 bytes left, two lines are taken and `whole` stays 2.
  for (; whole < count && bytes.size() >= kStored; ++whole, bytes.remove_prefix(kStored)) {
    if (bytes.substr(kLineWidth, kLineEnd.size()) != kLineEnd) break;
    if (whole > 0 && !r.text.insert_line(whole)) break;
    r.text.set_line_text(whole, bytes.substr(0, kLineWidth));
  }
  if (whole == 0) return std::nullopt;
  r.complete = whole == count;
  if (whole == count) read_stop_marks(bytes, r.text);
  return r;
}

bool begins_as_recovery_file(std::string_view bytes) {
  if (bytes.size() <= kMagic.size()) return kMagic.starts_with(bytes);
  return bytes.starts_with(kMagic);
}

}  // namespace breko
