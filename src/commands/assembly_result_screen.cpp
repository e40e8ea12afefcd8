#include <algorithm>
#include <cstdint>
#include <string>

#include "core/assembly_result.h"
#include "commands/assembly.h"
#include "screen/editor_column.h"
#include "commands/commands.h"
#include "screen/help_boxes.h"
#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr int kMainMenuRun = 3;
constexpr int kMainMenuEdit = 1;

// The editor window scrolls only when the faulty line is off it, and then puts the line near
// its middle without showing rows past the end of the text.
void bring_error_line_into_view(Program& p) {
  const int line = p.assembly.ErrorLine;
  if (line >= p.view.first_line && line <= p.view.first_line + 15) return;
  int first = std::max(line - 7, 0);
  if (first + 15 > p.text.last_line()) first = std::max(p.text.last_line() - 15, 0);
  p.view.first_line = static_cast<std::int16_t>(first);
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
}

void show_error(Program& p) {
  p.CurrentMenu = kMainMenu;
  p.menu(kMainMenu).current = kMainMenuEdit;
  clear_help_line(p);
  if (p.InstructionHelpShown) toggle_instruction_help(p);
  bring_error_line_into_view(p);

  const int column = p.assembly.ErrorColumn - 1;
  p.view.cursor_row = static_cast<std::int16_t>(p.assembly.ErrorLine - p.view.first_line);
  p.view.cursor_col = static_cast<std::int16_t>(column >= 0 && column <= 22 ? column : 0);

  // The triangle marks a faulty line; a run stopped with ESC has none.
  const bool at_position = p.assembly.AssemblyStatus == kAssemblyError;
  const int marker_row = p.view.cursor_row + 6;
  if (at_position) write_at(p, 23, marker_row, "◄"_cp);
  show_status(p, p.assembly.ErrorMessage + std::string("  Tryk på ESC"_cp));
  wait_escape(p);
  if (at_position) write_at(p, 23, marker_row, " ");
  clear_status(p);
}

}  // namespace

void show_assembly_result(Program& p) {
  if (p.assembly.AssemblyStatus == kAssemblyOk) {
    show_status(p, "Assemblering afsluttet uden fejl. Tryk på en tast"_cp);
    wait_any_key(p);
    p.CurrentMenu = kMainMenu;
    p.menu(kMainMenu).current = kMainMenuRun;
    clear_status(p);
    clear_help_line(p);
  } else {
    show_error(p);
  }
}

void run_assembly(Program& p) {
  clear_menu_bar(p);
  show_title(p, p.StepMode ? "StepAssemblering" : "HurtigAssemblering");
  assemble(p);
  show_assembly_result(p);
}

}  // namespace breko
