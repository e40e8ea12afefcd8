// The line editor over any key stream: Edit is opened again after every ESC until the keys run
// out. After each Edit the text, the view and the screen must agree.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/editor_column.h"
#include "commands/commands.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "fuzz/fuzz_support.h"
#include "reliability/program_invariants.h"

namespace breko::fuzz {
namespace {

// Rows 5..22 hold the frame lines, the editor column and the machine panels; the rows around
// them (menu bar, status, help line) are the commands' own and are left out.
constexpr int kTopRow = 5, kBottomRow = 22;

// What Edit left on the screen must be what drawing the main screen afresh from the program's
// state gives: every box it opened was closed without a trace, every edit was drawn.
void check_screen(Program& p) {
  const std::vector<Cell> left = screen_rows(p.console, kTopRow, kBottomRow);
  draw_main_screen(p);
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
  require(first_difference(left, screen_rows(p.console, kTopRow, kBottomRow), kTopRow));
}

void fill_text(Program& p, int lines) {
  for (int i = 0; i < lines; ++i) {
    if (i > 0) p.text.insert_line(i);
    const std::string stars(static_cast<std::size_t>(i % 12), '*');
    p.text.set_line_text(i, "L" + std::to_string(i) + ": HENT X ;" + stars);
  }
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  if (size == 0) return 0;
  // The first byte: how many lines the text holds before the keys, so that a full text of
  // 201 lines is as near as an empty one. The rest are keys.
  StartedProgram program;
  Program& p = program.p;
  fill_text(p, data[0] % (kMaxLines + 1));
  script_keys(program.frontend, std::span(data + 1, size - 1));
  try {
    for (;;) {
      run_editor(p);
      require(testing::program_problem(p));
      require(!p.EditorHelpShown, "the editor's help box outlived the editor");
      require(!p.console.screen().cursor_visible, "the editor left the cursor showing");
      require(p.console.console_window_corners() == WindowCorners{}, "the window was left small");
      check_screen(p);
    }
  } catch (const KeysExhausted&) {
    require(testing::program_problem(p));
  }
  return 0;
}
