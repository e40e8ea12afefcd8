/*
 * Converts text between UTF-8 and CP865 bytes at run time, one character at a time. The two
 * directions do not mirror each other for low codes: from_utf8 turns "◄" into 11h, but to_utf8
 * writes 11h as the control code.
 */
#include "platform/cp865.h"

namespace breko::cp865 {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example "æ" (E6h) becomes C3h A6h.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Malformed input cannot stall the loop: decode_utf8 advances i even when it returns nothing.
    if (const auto c = decode_utf8(utf8, i))
      if (const auto code = from_unicode(*c)) out += static_cast<char>(*code);
  }
  return out;
}

std::string to_utf8(std::string_view cp865_text) {
  std::string out;
  for (const char ch : cp865_text) append_utf8(out, to_unicode(static_cast<std::uint8_t>(ch)));
  return out;
}

}  // namespace breko::cp865
