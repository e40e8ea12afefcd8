// The one-line text field over any key stream, with any text already in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/dialogs.h"
#include "screen/screen.h"
#include "fuzz/fuzz_support.h"
#include "reliability/program_invariants.h"

namespace breko::fuzz {
namespace {

constexpr int kColumn = 6, kRow = 6;

// The field shows a piece of the text from its first cell, blanks after it; its last cell only
// ever holds the cursor.
void check_field(const Console& console, const std::string& text, int width) {
  std::string shown;
  for (int x = kColumn; x < kColumn + width; ++x)
    shown += static_cast<char>(console.cell(x, kRow).ch);
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    std::string piece = text.substr(offset, static_cast<std::size_t>(width));
    piece.resize(static_cast<std::size_t>(width), ' ');
    if (piece == shown) return;
  }
  fail("the field shows \"" + shown + "\", which is no piece of \"" + text + "\"");
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  if (size < 2) return 0;
  // The first byte is the field's width (the file dialogs use 34), the second the length of
  // the text already in it, which follows; the rest are keys.
  const int width = 1 + data[0] % (kColumns - kColumn);
  const std::size_t prefilled = std::min<std::size_t>(data[1], size - 2);
  std::string text(reinterpret_cast<const char*>(data + 2), prefilled);
  // Texts offered in the field are names and paths: they hold no control codes.
  for (char& c : text)
    if (static_cast<std::uint8_t>(c) < 32) c = static_cast<char>(c + 64);
  const std::string original = text;

  StartedProgram program;
  Program& p = program.p;
  script_keys(program.frontend, std::span(data + 2 + prefilled, size - 2 - prefilled));
  set_colours(p, p.colours.DialogColours);
  const std::vector<Cell> before = screen_rows(p.console, 1, kRows);

  bool cancelled = false;
  bool ended = false;
  try {
    edit_line(p, kColumn, kRow, text, cancelled, width);
    ended = true;
  } catch (const KeysExhausted&) {
  }
  require(text.size() <= std::max<std::size_t>(original.size(), 80), "the text grew past 80");
  if (!ended) return 0;

  require(!cancelled || text == original, "ESC did not give the text back");
  require(p.console.console_window_corners() == WindowCorners{}, "the window was left small");
  // Nothing outside the field's cells changed.
  std::vector<Cell> after = screen_rows(p.console, 1, kRows);
  for (int x = kColumn; x <= kColumn + width; ++x) {
    const auto i = static_cast<std::size_t>((kRow - 1) * kColumns + x - 1);
    after[i] = before[i];
  }
  require(first_difference(before, after, 1));
  if (!cancelled) check_field(p.console, text, width);
  return 0;
}
