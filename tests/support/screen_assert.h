// Screen assertions on the console's cell grid: the text of a row or region (as UTF-8, the way
// the VGA font draws each code), and whole-screen golden files holding the text grid and the
// attribute grids in readable form.
#pragma once

#include <string>

#include "platform/console.h"

namespace breko::testing {

// Columns col1..col2 of screen row `row` (absolute, 1-based) as UTF-8.
std::string row_text(const Console& console, int row, int col1 = 1, int col2 = kColumns);
// Rows y1..y2, columns x1..x2, joined with '\n'.
std::string region_text(const Console& console, int x1, int y1, int x2, int y2);
// The screen as a golden file's content: text grid, foreground grid, background grid.
std::string screen_dump(const Screen& screen);
// Compares with tests/golden/<name>.txt; with BREKO_UPDATE_GOLDEN=1 in the environment the
// file is written instead. A mismatch fails the test and lists the differing lines.
void expect_golden_screen(const Console& console, const std::string& name);

}  // namespace breko::testing
