// The NULSTIL menu: Registre, SletSkærm and Lager. Alt is the three in that order, called by the
// main loop. None of them touches the source text.
#include "screen/dialogs.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {
// Lager clears the part of memory where programs are assembled; cells from here up keep their
// values, so variables placed at the top of memory survive it.
constexpr std::size_t kClearedCells = 100;
}  // namespace

void reset_registers(Program& p) {
  p.machine.A = 0;
  p.machine.P = 0;
  draw_register_a(p);
  draw_register_p(p);
}

void clear_output_screen(Program& p) {
  OutputScreen& s = p.display.output;
  for (std::size_t n = 1; n <= 6; ++n) s.lines[n].assign(13, ' ');
  // next_line 7 makes draw_output_screen draw all six (blank) lines.
  s.next_line = 7;
  draw_output_screen(p);
  s.next_line = 1;
}

void clear_memory(Program& p) {
  const ColourPair noted = p.remembered_colours;
  open_message_box(p, "", "Ønsker du at slette"_cp, "maskinkode i lageret? (j/n)", "", false);
  const bool yes = ask_yes_no(p);
  close_message_box(p);
  if (yes) {
    set_base_colours(p, p.colours.PanelColours);
    for (std::size_t n = 0; n < kClearedCells; ++n) {
      p.machine.cells[n] = 0;
      p.assembly.lines.cells[n] = {};  // no line fills them now
    }
    p.display.MemoryTop = 0;
    p.AssembledText.reset();
    // Only the address labels and the values: the ':' and bar columns are the same in any window.
    for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kLabels);
  }
  set_base_colours(p, noted);
}

}  // namespace breko
