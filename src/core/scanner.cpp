/*
 * Walks a prepared line from left to right, one token a call, with ScanPos carrying the place
 * between calls. The first character that is not blank decides the branch: a letter starts a
 * mnemonic or name, a sign or digit a number, and anything else stands alone. prepare_line must
 * come first, since it makes the capitals that names are compared in and the end mark that
 * scanning stops at.
 */
#include "core/scanner.h"

#include <algorithm>
#include <cstdint>

#include "core/machine_core.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// æ ø å Æ Ø Å in CP865.
bool is_danish_letter(std::uint8_t c) {
  return c == 0x91 || c == 0x9B || c == 0x86 || c == 0x92 || c == 0x9D || c == 0x8F;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number's text is at most 8 characters, so its value always fits an int.
int number_value(std::string_view text) {
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  int v = 0;
  for (const char c : text) v = v * 10 + (c - '0');
  return negative ? -v : v;
}

Token fail(AssemblyResult& result, std::string_view message) {
  raise_error(result, message);
  return {TokenKind::kError, 0};
}

}  // namespace

bool is_name_start(char c) {
  return is_ascii_letter(c) || is_danish_letter(static_cast<std::uint8_t>(c));
}

bool is_name_char(char c) { return is_digit(c) || is_name_start(c); }

bool is_token_end(char c) { return c == ' ' || c == ':' || c == ';' || c == '='; }

ScanLine prepare_line(std::string_view t) {
  ScanLine line;
  line.text.fill(' ');
  // Without the cut a longer text would be copied over the end mark and past the array.
  t = t.substr(0, kLineWidth);
  std::transform(t.begin(), t.end(), line.text.begin(), cp865::to_upper);
  // Position 24, with a blank on both sides, so a name that fills all 22 columns still meets a
  // token end.
  line.text[kLineWidth + 1] = ';';
  return line;
}

Token next_token(ScanLine& line, SymbolTable& symbols, AssemblyResult& result) {
  int s = line.ScanPos;
  while (line.at(s) == ' ') ++s;
  // Set before the token is checked, so an error points at its start although ScanPos has moved
  // on.
  result.ErrorColumn = s;
  const char c = line.at(s);
  const auto text_from_start = [&](int end) {
    return line.view().substr(static_cast<std::size_t>(s - 1),
                              static_cast<std::size_t>(std::min(end - s, kSignificantNameLength)));
  };

  if (is_name_start(c)) {
    int p = s + 1;
    while (is_name_char(line.at(p))) ++p;
    line.ScanPos = p;
    // Tokens may not touch unless the second is "=", ":" or ";": "AB+1" is an error, not a name
    // and a number.
    if (!is_token_end(line.at(p))) return fail(result, "Ulovligt tegn efter navn"_cp);
    const std::string_view name = text_from_start(p);
    // Mnemonics are tried first, so one never takes a place in the symbol table.
    for (int k = 0; k <= HighestCode; ++k)
      if (name == Mnemonics[static_cast<std::size_t>(k)]) return {TokenKind::kInstruction, k};
    const int n = symbols.find_or_add_symbol(name, result);
    // The full table has already raised its error; fail here would raise a second.
    if (n < 0) return {TokenKind::kError, 0};
    return {TokenKind::kName, n};
  }

  if (c == '+' || c == '-' || is_digit(c)) {
    int p = s + 1;
    while (is_digit(line.at(p))) ++p;
    line.ScanPos = p;
    if (!is_token_end(line.at(p))) return fail(result, "Ulovligt tegn efter talkonstant"_cp);
    const int v = number_value(text_from_start(p));
    if (v < -32768 || v > 32767)
      return fail(result, "Talkonstant uden for talområde -32768..32767"_cp);
    return {TokenKind::kNumber, v};
  }

  line.ScanPos = s + 1;
  switch (c) {
    case '=': return {TokenKind::kEquals, 0};
    case ':': return {TokenKind::kColon, 0};
    case ';': return {TokenKind::kEnd, 0};
    default: return fail(result, "Ulovligt tegn"_cp);
  }
}

}  // namespace breko
