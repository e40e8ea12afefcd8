/*
 * Turns a text and its two names into one string of bytes, and back. Four header lines come first,
 * then the text lines at a fixed size. The reader takes the header off the front of a shrinking
 * view, so it must ask for those lines in the order they were written.
 */
#include "core/recovery_format.h"

#include <charconv>

namespace breko {

namespace {

constexpr std::string_view kMagic = "BREKO recovery 1";
constexpr std::string_view kLineEnd = "\r\n";

void add_header_line(std::string& out, std::string_view value) {
  // A CR LF in a name would end its line early and shift the rest of the header. The cast keeps
  // letters from 80h up from counting as negative where char is signed.
  for (const char c : value) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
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

}  // namespace

std::string recovery_file_bytes(const SourceText& text, std::string_view file_name,
                                std::string_view directory) {
  std::string out;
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
  return out;
}

std::optional<RecoveredText> read_recovery_file(std::string_view bytes) {
  const auto magic = take_line(bytes);
  const auto name = take_line(bytes);
  const auto directory = take_line(bytes);
  const auto count_text = take_line(bytes);
  if (!magic || *magic != kMagic || !name || !directory || !count_text) return std::nullopt;
  int count = 0;
  const auto [end, error] =
      std::from_chars(count_text->data(), count_text->data() + count_text->size(), count);
  // The end check refuses a count with anything after its digits, such as "12x".
  if (error != std::errc{} || end != count_text->data() + count_text->size() || count < 1 ||
      count > kMaxLines)
    return std::nullopt;

  RecoveredText r{std::string(*name), std::string(*directory), SourceText{}};
  constexpr std::size_t kStored = kLineWidth + kLineEnd.size();
  int whole = 0;
  // Steps of 24 bytes: with a count of 3 and 60 bytes left, two lines are kept and the last 12
  // bytes dropped.
  for (; whole < count && bytes.size() >= kStored; ++whole, bytes.remove_prefix(kStored)) {
    if (bytes.substr(kLineWidth, kLineEnd.size()) != kLineEnd) break;
    if (whole > 0 && !r.text.insert_line(whole)) break;
    r.text.set_line_text(whole, bytes.substr(0, kLineWidth));
  }
  if (whole == 0) return std::nullopt;
  return r;
}

}  // namespace breko
