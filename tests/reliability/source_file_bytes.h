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

// 1 to 201 lines of exactly 22 characters, each with CR LF.
inline bool is_whole_source_file(std::string_view bytes) {
  constexpr std::size_t kLine = kLineWidth + 2;
  if (bytes.empty() || bytes.size() % kLine != 0 || bytes.size() > kLine * kMaxLines) return false;
  for (std::size_t end = kLineWidth; end < bytes.size(); end += kLine)
    if (bytes.substr(end, 2) != "\r\n") return false;
  return true;
}

}  // namespace breko::testing
