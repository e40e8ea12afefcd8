/*
 * Turns console cells into text for tests and compares whole screens with golden files. Single
 * rows and regions are read in 1-based coordinates, while the full dump walks the screen from 0
 * and writes three grids. The golden check makes such a dump and either stores it or compares it
 * byte for byte, splitting both sides into lines only to report a mismatch.
 */
#include "support/screen_assert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp865.h"
#include "support/text_helpers.h"

namespace breko::testing {

std::string row_text(const Console& console, int row, int col1, int col2) {
  std::string out;
  for (int c = col1; c <= col2; ++c) cp865::append_utf8(out, cp865::kGlyphs[console.cell(c, row).ch]);
  return out;
}

std::string region_text(const Console& console, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int r = y1; r <= y2; ++r) {
    // The separator goes before each row but the first, so the text has no newline at its end.
    if (r > y1) out += '\n';
    out += row_text(console, r, x1, x2);
  }
  return out;
}

std::string screen_dump(const Screen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "# text\n";
  for (int y = 0; y < kRows; ++y) {
    out += '|';
    for (int x = 0; x < kColumns; ++x) cp865::append_utf8(out, cp865::kGlyphs[screen.at(x, y).ch]);
    out += "|\n";
  }
  out += "# foreground\n";
  for (int y = 0; y < kRows; ++y) {
    out += '|';
    for (int x = 0; x < kColumns; ++x) out += kHex[screen.at(x, y).foreground()];
    out += "|\n";
  }
  out += "# background (8 added when blinking)\n";
  for (int y = 0; y < kRows; ++y) {
    out += '|';
    for (int x = 0; x < kColumns; ++x) {
      const Cell& c = screen.at(x, y);
      // One digit holds both values: background 1 gives 1, or 9 when the cell blinks.
      out += kHex[c.background() + (c.blink() ? 8 : 0)];
    }
    out += "|\n";
  }
  return out;
}


void expect_golden_screen(const Console& console, const std::string& name) {
  const std::string path = std::string(BREKO_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
  const std::string actual = screen_dump(console.screen());
  // Only a value beginning with 1 rewrites the file; unset, empty or anything else compares.
  if (const char* update = std::getenv("BREKO_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failure here leaves this function only, and the calling test goes on.
  ASSERT_TRUE(in) << "missing golden file " << path << " (write it with BREKO_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return;
  const auto want = lines_of(expected.str());
  const auto got = lines_of(actual);
  std::ostringstream diff;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "";
    const std::string g = i < got.size() ? got[i] : "";
    if (w != g) diff << "line " << i + 1 << "\n  expected " << w << "\n  actual   " << g << "\n";
  }
  ADD_FAILURE() << "screen differs from " << path << ":\n" << diff.str();
}

}  // namespace breko::testing
