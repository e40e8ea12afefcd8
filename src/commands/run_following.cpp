/*
 * Maps a cell to the source line that filled it, both to mark the running line during a run and to
 * turn marked lines into a set of cells beforehand.
 */
#include "commands/run_following.h"

#include <algorithm>
#include <optional>

#include "commands/run_program.h"
#include "commands/run_speed.h"
#include "screen/display.h"
#include "screen/editor_column.h"
#include "screen/layout.h"
#include "screen/screen.h"

namespace breko {

namespace {

// Moves the memory window by the least that shows cell n, as the scroll keys would.
void bring_cell_into_view(Program& p, int n) {
  const int top = p.display.MemoryTop;
  // Zero when n is already visible; with top 10, cell 7 gives 7 - 10 = -3.
  const int step = n < top ? n - top : std::max(n - (top + layout::kMemoryCells - 1), 0);
  if (step == 0) return;
  scroll_memory_window(p, step);
  set_colours(p, p.colours.PanelColours);
  show_marker(p, n, '>');
  restore_colours(p);
}

// Gives -1 also when the recorded line lies past the text's present end.
int running_line(const Program& p, int n) {
  const std::optional<int> line = p.assembly.lines.word_line(n);
  return line && *line <= p.text.last_line() ? *line : -1;
}

}  // namespace

void follow_cell(Program& p, int n) {
  if (n < 0) return;
  // Owed drawing moves the cursor, so it must be done before the position is noted.
  p.console.settle();
  const int col = p.console.console_col();
  const int row = p.console.console_row();
  bring_cell_into_view(p, n);
  show_running_line(p, running_line(p, n));
  p.console.console_goto(col, row);
}

void stop_following(Program& p) { show_running_line(p, -1); }

bool follows_every_step(int run_speed) { return run_speed != kFullSpeed && run_speed <= 100; }

StopMarks::StopMarks(const Program& p) {
  if (!p.text.any_marked()) return;
  for (int n = 0; n < kCellCount; ++n) {
    const int line = running_line(p, n);
    if (line >= 0 && p.text.marked(line)) cells_.set(static_cast<std::size_t>(n));
  }
  // Stays false when the marked lines fill no cell, so Run then skips the check before each
  // instruction.
  any_ = cells_.any();
}

}  // namespace breko
