// Cuts one source line into tokens: names, mnemonics, decimal numbers, "=", ":" and ";".
// Characters are CP865 bytes; blank (20h) is the only separator.
#pragma once

#include <array>
#include <string_view>

#include "core/assembly_result.h"
#include "core/symbol_table.h"
#include "core/source_text.h"

namespace breko {

// A source line and the three characters " ; " appended, so every line ends in an end token.
inline constexpr int kScanLineLength = kLineWidth + 3;

bool is_name_start(char c);
bool is_name_char(char c);
bool is_token_end(char c);

enum class TokenKind : int {
  kError = -1,
  kInstruction = 0,  // value: the instruction code 0..HighestCode
  kName = 1,         // value: the symbol number 1..50
  kNumber = 2,       // value: -32768..32767
  kEquals = 3,
  kColon = 4,
  kEnd = 5,  // ";": the appended one or the start of a comment
};

struct Token {
  TokenKind kind = TokenKind::kError;
  int value = 0;
  bool operator==(const Token&) const = default;
};

struct ScanLine {
  std::array<char, kScanLineLength> text{};
  int ScanPos = 1;  // 1-based position where the next token is looked for
  // The character at a 1-based position; ";" outside the line, so no read can run past its end.
  char at(int pos) const {
    return pos >= 1 && pos <= kScanLineLength ? text[static_cast<std::size_t>(pos - 1)] : ';';
  }
  std::string_view view() const { return {text.data(), text.size()}; }
};

// t cut to, or padded with blanks to, the 22 characters of a source line; then " ; " appended
// and every letter turned into its capital (cp865::to_upper: a..z and æ ø å among others), so
// that names and mnemonics are read without regard to case. ScanPos is 1.
ScanLine prepare_line(std::string_view t);

// Reads the token at ScanPos and moves ScanPos past it; result.ErrorColumn := the token's start.
// A new name is entered into `symbols`. On an error the kind is kError and the error is raised in
// `result`. Nothing may be read after an end or an error token.
Token next_token(ScanLine& line, SymbolTable& symbols, AssemblyResult& result);

}  // namespace breko
