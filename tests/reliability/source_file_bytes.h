// Source files as bytes: what a file of given lines holds, and whether bytes are a whole file
// as Save writes one.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/source_text.h"

namespace breko::testing {

// Each line padded with blanks to 22 characters, then CR LF.
inline std::string source_file(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (const std::string_view line : lines) {
    bytes += line;
    bytes.append(kLineWidth - line.size(), ' ');
    bytes += "\r\n";
  }
  return bytes;
}

// 1 to 201 lines of exactly 22 characters, each ended the same way (CR LF, or LF alone for a
// text that came with LF): 22 bytes of CP865, or, for a text that came in UTF-8, 22 characters
// of UTF-8 (the first line may begin with a byte order mark).
inline bool is_whole_source_file(std::string_view bytes) {
  const std::string_view end = bytes.find('\r') != std::string_view::npos ? "\r\n" : "\n";
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.empty() || !bytes.ends_with(end)) return false;
  std::size_t lines = 0;
  while (!bytes.empty()) {
    const std::size_t at = bytes.find(end);
    const std::string_view line = bytes.substr(0, at);
    bytes.remove_prefix(at + end.size());
    if (line.find_first_of("\r\n\x1A") != std::string_view::npos || ++lines > kMaxLines)
      return false;
    if (line.size() == kLineWidth) continue;
    std::size_t characters = 0;
    for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters != kLineWidth) return false;
  }
  return true;
}

}  // namespace breko::testing
