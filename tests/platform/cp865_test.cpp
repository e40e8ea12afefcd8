/*
 * Checks the CP865 tables and conversions against two outside authorities, the system's own IBM865
 * charmap and the C library's case mapping, and against fixed examples. Two views of a code are
 * kept apart: to_unicode gives the character the charmap names, where low codes are control
 * characters, and kGlyphs gives the symbol drawn for it on screen. The tests share no state but
 * the process locale, which the test that changes it sets back.
 */
#include "platform/cp865.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <map>
#include <memory>
#include <string>

namespace breko {
namespace {

using namespace breko::literals;

// <U00E6> /x91 LATIN SMALL LETTER AE
std::map<int, char32_t> system_charmap() {
  // Maps each byte value to its Unicode character. If the pipe cannot be opened, or gzip finds no
  // such file, the map comes back empty and the caller's size check reports it.
  std::map<int, char32_t> map;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen("gzip -dc /usr/share/i18n/charmaps/IBM865.gz", "r"), pclose);
  if (!pipe) return map;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe.get())) {
    unsigned cp = 0, byte = 0;
    // Both numbers must be found, which passes over the header and other lines that are not table
    // entries.
    if (std::sscanf(buf, "<U%x> /x%x", &cp, &byte) == 2) map[static_cast<int>(byte)] = cp;
  }
  return map;
}

TEST(Cp865, TableAgreesWithTheSystemCharmap) {
  const auto map = system_charmap();
  // This has to be fatal: with fewer entries map.at() below would throw for a missing code.
  ASSERT_EQ(map.size(), 256u) << "the IBM865 charmap of the locales package is needed";
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(cp865::to_unicode(static_cast<std::uint8_t>(code)), map.at(code)) << "code " << code;
}

TEST(Cp865, LowCodesShowAsVgaSymbols) {
  EXPECT_EQ(cp865::kGlyphs[0x01], U'☺');
  EXPECT_EQ(cp865::kGlyphs[0x10], U'►');
  EXPECT_EQ(cp865::kGlyphs[0x11], U'◄');
  EXPECT_EQ(cp865::kGlyphs[0x1F], U'▼');
  EXPECT_EQ(cp865::kGlyphs[0x7F], U'⌂');
}

TEST(Cp865, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 1; code < 256; ++code) {
    // Goes by the glyphs, so the codes below 32 must be found again from their symbols, such as ☺
    // for 1.
    const auto back = cp865::from_unicode(cp865::kGlyphs[static_cast<std::size_t>(code)]);
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code) << code;
  }
}

TEST(Cp865, LiteralsConvertAtCompileTime) {
  static_assert("Skærm:"_cp == std::string_view("Sk\x91rm:"));
  static_assert("BINÆR"_cp == std::string_view("BIN\x92R"));
  static_assert("på"_cp == std::string_view("p\x86"));
  static_assert("═╦║╩"_cp == std::string_view("\xCD\xCB\xBA\xCA"));
  static_assert("◄"_cp == std::string_view("\x11"));
  EXPECT_EQ("øØåÅ"_cp, std::string_view("\x9B\x9D\x86\x8F"));
}

// Upper-casing agrees with Unicode's own case mapping wherever the code page holds the
// capital, but for the Greek letters, which the code page has as signs of maths (σ, φ).
TEST(Cp865, UpperCaseIsUnicodesWhereTheCodePageHasTheCapital) {
  // In the "C" locale towupper need not map letters beyond ASCII, so a Unicode locale is required
  // here.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const auto upper = static_cast<char32_t>(std::towupper(static_cast<wint_t>(cp865::to_unicode(c))));
    std::optional<std::uint8_t> expected = cp865::from_unicode(upper);
    // A code keeps its own value when the capital is missing, when the character has no other
    // capital, or when the capital is Greek (391h to 3A9h). So æ, 91h, gives Æ and 92h, but á
    // stays as it is, for the code page has no Á.
    if (!expected || upper == cp865::to_unicode(c) || (upper >= 0x391 && upper <= 0x3A9))
      expected = c;
    EXPECT_EQ(static_cast<std::uint8_t>(cp865::to_upper(static_cast<char>(c))), *expected)
        << "code " << code;
  }
  std::setlocale(LC_CTYPE, "C");
  static_assert(cp865::to_upper('\x91') == '\x92' && cp865::to_upper('\x9B') == '\x9D');
}

TEST(Cp865, LettersAreTheLatinOnes) {
  for (const char c : std::string_view("azAZ\x80\x86\x91\x9B\x9D\xA5\xE1"))
    EXPECT_TRUE(cp865::is_letter(c)) << int{static_cast<std::uint8_t>(c)};
  // Greek letters such as E0h and E5h do not count as letters, in line with upper-casing, which
  // leaves them alone.
  for (const char c : std::string_view("09 .\\:*?\x15\x7F\x9C\x9E\xA6\xAB\xB3\xE0\xE5"))
    EXPECT_FALSE(cp865::is_letter(c)) << int{static_cast<std::uint8_t>(c)};
}

TEST(Cp865, RuntimeConversionsDropWhatHasNoCode) {
  EXPECT_EQ(cp865::from_utf8("æ€x"), std::string("\x91x"));
  EXPECT_EQ(cp865::to_utf8("Sk\x91rm:"), "Skærm:");
  // C3h opens a two-byte sequence whose second byte never comes, so nothing is produced and
  // nothing past the end is read.
  EXPECT_EQ(cp865::from_utf8("\xC3"), "");  // a cut-off sequence
}

}  // namespace
}  // namespace breko
