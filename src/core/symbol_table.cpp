#include "core/symbol_table.h"

#include <algorithm>
#include <string>

#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {
// Named rather than written where they are used: clang 14 crashes on a string variable
// initialised straight from a _cp literal.
constexpr std::string_view kUndefinedBefore = R"(Label/variabel ")"_cp;
constexpr std::string_view kUndefinedAfter = R"(" er ikke defineret)"_cp;
}  // namespace

int SymbolTable::find_or_add_symbol(std::string_view name, AssemblyResult& result) {
  name = name.substr(0, kSignificantNameLength);
  for (int n = 1; n <= symbol_count_; ++n)
    if (at(n).name() == name) return n;
  if (symbol_count_ == kMaxSymbols) {
    raise_error(result, "For mange variable/labels"_cp);
    return -1;
  }
  ++symbol_count_;
  Symbol& s = at(symbol_count_);
  s = Symbol{};
  std::copy(name.begin(), name.end(), s.text.begin());
  s.length = static_cast<std::uint8_t>(name.size());
  return symbol_count_;
}

void SymbolTable::define_symbol(int n, int v) {
  at(n).value = v;
  at(n).defined = true;
}

void SymbolTable::move_symbols_above(int t, int d) {
  for (int n = 1; n <= symbol_count_; ++n)
    if (at(n).value > t) at(n).value += d;
}

void SymbolTable::note_use(int n, int line, int column) {
  Symbol& s = at(n);
  if (s.first_use_line >= 0) return;
  s.first_use_line = line;
  s.first_use_column = column;
}

void SymbolTable::report_undefined(AssemblyResult& result) const {
  for (int n = 1; n <= symbol_count_; ++n) {
    const Symbol& s = at(n);
    if (s.defined) continue;
    std::string message(kUndefinedBefore);
    message += s.name();
    message += kUndefinedAfter;
    raise_error(result, message);
    // Every name still undefined was met as an operand: any other first meeting defines it or
    // ends the run with an error of its own.
    if (s.first_use_line < 0) continue;
    result.ErrorLine = s.first_use_line;
    result.ErrorColumn = s.first_use_column;
  }
}

}  // namespace breko
