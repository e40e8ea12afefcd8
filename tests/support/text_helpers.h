// Small text helpers the tests share: a text's lines, a row's text without its blanks, a line
// as the editor holds it.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/source_text.h"

namespace breko::testing {

// The lines of `text`, without their line ends.
inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Without the blanks at its end.
inline std::string right_trimmed(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// Without the blanks at either end.
inline std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return right_trimmed(s.substr(first));
}

// A line as the editor holds it: cut or padded with blanks to the line width.
inline std::string padded(std::string_view text) {
  std::string line(text.substr(0, static_cast<std::size_t>(kLineWidth)));
  line.resize(static_cast<std::size_t>(kLineWidth), ' ');
  return line;
}

}  // namespace breko::testing
