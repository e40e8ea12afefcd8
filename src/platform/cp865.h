// Code page 865 (the Danish/Norwegian DOS code page): the program's only character set.
// Every text inside the program is a string of CP865 bytes. Source files are UTF-8, so literals
// are converted at compile time with the _cp suffix: "Skærm:"_cp is a std::string_view of CP865
// bytes. A character with no CP865 code in such a literal is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace breko::cp865 {

// What each code looks like on the VGA screen, as a Unicode code point. 01h..1Fh and 7Fh are the
// VGA symbols (the code page itself maps them to control codes); 00h shows as a blank.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page's own mapping: like kGlyphs, but codes below 20h and 7Fh are the control codes.
constexpr char32_t to_unicode(std::uint8_t code) {
  return (code < 0x20 || code == 0x7F) ? char32_t{code} : kGlyphs[code];
}

// Of the low codes, the two whose signs a Danish keyboard types, ¶ (14h) and § (15h): typed,
// they are characters; every other low code stands for a control key.
constexpr bool is_typed_symbol(std::uint8_t code) { return code == 0x14 || code == 0x15; }

// The CP865 code of a Unicode character: ASCII (control codes included) stands for itself; the
// VGA symbols of the low codes are accepted too, so "◄" gives 11h.
constexpr std::optional<std::uint8_t> from_unicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0x80; i < 0x100; ++i)
    if (kGlyphs[i] == c) return static_cast<std::uint8_t>(i);
  for (std::size_t i = 1; i < 0x20; ++i)
    if (kGlyphs[i] == c) return static_cast<std::uint8_t>(i);
  if (c == kGlyphs[0x7F]) return std::uint8_t{0x7F};
  return std::nullopt;
}

// The capital of a CP865 character: A..Z for a..z, and for the lower-case letters whose capital
// the code page has (ç ü é ä å æ ö ø ñ) that capital. Every other character is itself, the
// letters whose capital the code page lacks (à, ß, ...) and the Greek signs of maths included.
// Names are compared by it, in programs and in the file system alike.
constexpr char to_upper(char c) {
  constexpr std::pair<unsigned char, unsigned char> kCapitals[] = {
      {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
      {0x91, 0x92}, {0x94, 0x99}, {0x9B, 0x9D}, {0xA4, 0xA5}};
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  for (const auto& [lower, capital] : kCapitals)
    if (u == lower) return static_cast<char>(capital);
  return c;
}

// Whether c is a Latin letter: A..Z, a..z and the accented letters and ß of the code page
// (80h..A5h but for £ and ₧, and E1h).
constexpr bool is_letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  return (u >= 0x80 && u <= 0xA5 && u != 0x9C && u != 0x9E) || u == 0xE1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns nullopt (and skips one byte) on a
// malformed sequence: a stray or missing continuation byte, a sequence cut off by the end of s,
// an overlong form, a surrogate or a code point above 10FFFFh.
constexpr std::optional<char32_t> decode_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2
              : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return std::nullopt;
  }
  char32_t c = extra == 0 ? b0 : static_cast<char32_t>(b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[static_cast<std::size_t>(extra)] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

// Runtime conversions (terminal input, file names typed as UTF-8, test scripts). Characters
// without a CP865 code are dropped.
std::string from_utf8(std::string_view utf8);
std::string to_utf8(std::string_view cp865_text);
// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t c);

// --- compile-time literals ---------------------------------------------------------------------

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct Cp865Literal {
  char bytes[N]{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
};

template <std::size_t N>
consteval Cp865Literal<N> convert(const Utf8Literal<N>& lit) {
  Cp865Literal<N> out;
  const std::string_view s(lit.bytes, N - 1);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = decode_utf8(s, i);
    if (!c) throw "malformed UTF-8 in a CP865 literal";
    const auto code = from_unicode(*c);
    if (!code) throw "character without a CP865 code in a CP865 literal";
    out.bytes[out.size++] = static_cast<char>(*code);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kLiteral = convert(S);

}  // namespace breko::cp865

namespace breko::literals {
template <breko::cp865::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return breko::cp865::kLiteral<S>.view();
}
}  // namespace breko::literals
