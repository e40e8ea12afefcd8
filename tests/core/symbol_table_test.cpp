/*
 * Fills, clears and queries the symbol table and checks the error it leaves in the assembly
 * result. Names get numbers from 1 in the order they are first met, and uses and definitions are
 * recorded by that number.
 */
#include "core/symbol_table.h"

#include <gtest/gtest.h>

#include <string>

namespace breko {
namespace {

TEST(SymbolTable, FiftyNamesNumberedInOrderThenFull) {
  SymbolTable table;
  AssemblyResult result;
  for (int i = 1; i <= kMaxSymbols; ++i)
    ASSERT_EQ(table.find_or_add_symbol("N" + std::to_string(i), result), i);
  EXPECT_EQ(table.find_or_add_symbol("N7", result), 7) << "known names are still found";
  EXPECT_EQ(result.AssemblyStatus, kAssemblyOk);

  // A new name in a full table gives -1 and an error, and the count stays at 50.
  EXPECT_EQ(table.find_or_add_symbol("N51", result), -1);
  EXPECT_EQ(result.AssemblyStatus, kAssemblyError);
  EXPECT_EQ(result.ErrorMessage, "For mange variable/labels");
  EXPECT_EQ(table.symbol_count(), kMaxSymbols);

  // Symbol 1 is given a value first, so the checks below show that clearing removes it.
  table.define_symbol(1, 5);
  table.clear_symbols();
  EXPECT_EQ(table.find_or_add_symbol("N51", result), 1);
  EXPECT_FALSE(table.is_defined(1)) << "a cleared slot comes back undefined";
  EXPECT_EQ(table.symbol_value(1), 0);
}

TEST(SymbolTable, ReportUndefinedNamesTheLastOneMet) {
  SymbolTable table;
  AssemblyResult result;
  const int x = table.find_or_add_symbol("X", result);
  const int y = table.find_or_add_symbol("YY", result);
  const int z = table.find_or_add_symbol("Z", result);
  // Z has the highest number but is defined, so it is passed over. Of X and YY, both undefined, YY
  // is reported with its first use.
  table.define_symbol(z, 4);
  table.note_use(x, 0, 6);
  table.note_use(y, 3, 10);
  table.note_use(y, 1, 6);  // only the first use counts
  table.report_undefined(result);
  EXPECT_EQ(result.AssemblyStatus, kAssemblyError);
  EXPECT_EQ(result.ErrorMessage, R"(Label/variabel "YY" er ikke defineret)");
  EXPECT_EQ(result.ErrorLine, 3);
  EXPECT_EQ(result.ErrorColumn, 10);

  // A value of 0 still counts as defined.
  table.define_symbol(x, 0);
  table.define_symbol(y, 9);
  AssemblyResult clean;
  table.report_undefined(clean);
  EXPECT_EQ(clean, AssemblyResult{}) << "nothing to report, nothing changed";
}

}  // namespace
}  // namespace breko
