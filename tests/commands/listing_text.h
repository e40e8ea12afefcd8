// The listing as it must reach the printer, built line by line from the table of its layout.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/source_text.h"
#include "platform/cp865.h"

namespace breko::testing {

inline constexpr std::string_view kRule = "      ======================================";

// The header for a file name shorter than 26 characters (CP865, without its line end).
inline std::string header_for(std::string_view name) {
  using namespace breko::literals;
  return std::string("      BREKO  BINÆR"_cp) + std::string(26 - name.size(), ' ') +
         std::string(name);
}

// The listing of `source` (UTF-8 lines, padded to 22) under `header`, in CP865.
inline std::string listing_of(std::string_view header,
                              std::initializer_list<std::string_view> source) {
  std::string out = "\r\n" + std::string(header) + "\r\n" + std::string(kRule) + "\r\n\r\n\r\n\r\n";
  for (const std::string_view line : source) {
    std::string text = cp865::from_utf8(line);
    text.resize(22, ' ');
    out += "      " + text + "\r\n";
  }
  return out + "\r\n\r\n\r\n";
}

// Puts UTF-8 lines into the source text as its whole content.
inline void set_source(SourceText& text, std::initializer_list<std::string_view> utf8_lines) {
  int i = 0;
  for (const std::string_view line : utf8_lines) text.set_line_text(i++, cp865::from_utf8(line));
  text.set_last_line(i - 1);
}

}  // namespace breko::testing
