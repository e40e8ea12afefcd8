// The names of one assembly: labels, variables and names only used so far, numbered 1..50 in
// the order in which the source text first mentions them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/assembly_result.h"

namespace breko {

inline constexpr int kMaxSymbols = 50;
inline constexpr int kSignificantNameLength = 8;

struct Symbol {
  std::array<char, kSignificantNameLength> text{};
  std::uint8_t length = 0;
  bool defined = false;
  int value = 0;  // an address once defined; 0 while undefined
  // Where an instruction first named it (0-based line, 1-based column); line -1 until then.
  int first_use_line = -1;
  int first_use_column = 0;
  std::string_view name() const { return {text.data(), length}; }
  bool operator==(const Symbol&) const = default;
};

// Symbol numbers passed in are 1..symbol_count(); 0 and -1 never name a symbol.
class SymbolTable {
 public:
  void clear_symbols() { symbol_count_ = 0; }
  // name as the scanner read it (capitals, at most 8 significant characters; more are cut).
  // The symbol's number, or -1 with "For mange variable/labels" raised when the table is full.
  int find_or_add_symbol(std::string_view name, AssemblyResult& result);
  void define_symbol(int n, int v);
  bool is_defined(int n) const { return at(n).defined; }
  int symbol_value(int n) const { return at(n).value; }
  std::string_view symbol_name(int n) const { return at(n).name(); }
  // Adds d to every value greater than t: the variables, when their area moves.
  void move_symbols_above(int t, int d);
  // An instruction names symbol n at line and column; only the first such place is kept.
  void note_use(int n, int line, int column);
  // Raises an error naming the undefined symbol with the highest number, if there is one, at
  // the place of its first use, so that the pupil is taken to a line that names it.
  void report_undefined(AssemblyResult& result) const;
  int symbol_count() const { return symbol_count_; }

 private:
  const Symbol& at(int n) const { return symbols_[static_cast<std::size_t>(n - 1)]; }
  Symbol& at(int n) { return symbols_[static_cast<std::size_t>(n - 1)]; }

  std::array<Symbol, kMaxSymbols> symbols_{};
  int symbol_count_ = 0;
};

}  // namespace breko
