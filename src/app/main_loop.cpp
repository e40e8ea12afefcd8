#include "app/main_loop.h"

#include "screen/editor_column.h"
#include "screen/dialogs.h"
#include "commands/commands.h"
#include "commands/run_speed.h"
#include "commands/self_check.h"
#include "screen/help_boxes.h"
#include "screen/key_readers.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "screen/title_screen.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

void start_up(Program& p) {
  // Installed before anything else, so that a break during the start-up already has its handler.
  // It holds a reference to p, which must stay alive as long as the handler is in place.
  p.console.set_break_handler([&p] { p.host.end_program(kBreakExitCode); });
  p.host.release_printer();
  show_startup_screen(p.console, p.host);
  set_base_colours(p, {7, 0});
  p.console.console_break_check(false);
  p.console.console_clear();
  hide_cursor(p);
  write_at(p, 1, 1, "BREKO start, et øjeblik"_cp);
  // exit_program changes back to this directory, whatever CurrentDirectory has become by then.
  p.StartDirectory = p.files.current_directory();
  p.CurrentDirectory = p.StartDirectory;
  p.DisplayKind = p.host.query_display_kind();
  // draw_main_screen takes its colours from p.colours, so the scheme has to be chosen before it is
  // called.
  p.colours = (p.DisplayKind == 0 || p.DisplayKind == 2) ? kColourDisplayScheme : kMonochromeScheme;
  install_binary_glyphs(p);
  init_tables(p);
  clear_text(p.text, p.view);
  build_dialog_frames(p);
  draw_main_screen(p);
  offer_recovered_text(p);
}

void draw_main_screen(Program& p) {
  Console& c = p.console;
  c.console_clear();
  set_base_colours(p, p.colours.TitleColours);
  write_at(p, 1, 1, "BREKO" + std::string(35, ' '));
  write_right(p, 1, std::string(31, ' ') + std::string("BINÆR"_cp));
  set_base_colours(p, p.colours.PanelColours);
  // The window limits the clearing to the panel, columns 25 to 80 and rows 6 to 21; the full
  // window is put back before the rest is drawn.
  c.console_window(25, 6, 80, 21);
  c.console_clear();
  full_screen_window(p);
  draw_register_a(p);
  draw_register_p(p);
  draw_output_screen(p);
  for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kWhole);
  show_title(p, p.menu(kMainMenu).title);
  set_base_colours(p, p.colours.BaseColours);
  std::string line;
  for (int i = 0; i < kColumns; ++i) line += "═"_cp;
  write_at(p, 1, 5, line);
  write_at(p, 1, 22, line);
  // The junctions replace one character in each horizontal line and so must be written after both.
  write_at(p, 24, 5, "╦"_cp);
  write_at(p, 24, 22, "╩"_cp);
  for (int row = 6; row <= 21; ++row) write_at(p, 24, row, "║"_cp);
  clear_status(p);
  draw_mode_indicator(p);
}

void main_loop(Program& p) {
  draw_menu(p);
  for (;;) {
    if (p.CurrentMenu == kMainMenu) show_main_menu_help(p);
    key_loop(p);
    dispatch(p);
    draw_menu(p);
  }
}

namespace {
bool run_old_code(Program& p, std::string_view title);
}  // namespace

void key_loop(Program& p) {
  do {
    if (p.assembly.AssemblyStatus == kAssemblyError) {
      // After an assembly error the editor opens by itself, as if Enter had been pressed.
      p.assembly.AssemblyStatus = kAssemblyOk;
      p.LastKey = key::kEnter;
    } else {
      p.LastKey = read_key(p);
    }
    MenuRecord& m = p.current_menu();
    const std::uint8_t k = p.LastKey;
    if (k == key::kExtended) {
      p.LastKey = read_extended_key(p);
      if (p.LastKey == scan::kF1) {
        toggle_instruction_help(p);
      } else if (p.LastKey == scan::kLeft) {
        m.current = m.current == 1 ? m.count : static_cast<std::uint8_t>(m.current - 1);
        draw_menu(p);
      } else if (p.LastKey == scan::kRight) {
        m.current = m.current == m.count ? 1 : static_cast<std::uint8_t>(m.current + 1);
        draw_menu(p);
      }
    } else if (k == key::kEsc) {
      if (p.CurrentMenu == kMainMenu) {
        m.current = 8;
        p.LastKey = key::kEnter;
      } else {
        p.CurrentMenu = kMainMenu;
        clear_status(p);
        draw_menu(p);
        clear_help_line(p);
        show_main_menu_help(p);
      }
    } else if ((k == '+' || k == '-') && p.CurrentMenu == kMainMenu) {
      // Run's speed, set before a run that would end before a key could act.
      change_run_speed(p, k == '+');
      show_main_menu_help(p);
    } else if ((k == 'T' || k == 't') && p.CurrentMenu == kMainMenu) {
      // No menu item starts with T: the check is a key of the main menu, as F1 is.
      if (run_old_code(p, "AFPRØV"_cp)) self_check_command(p);
      draw_menu(p);
    } else if (k >= 'A' && k <= 'z') {
      const char letter = static_cast<char>(k >= 'a' ? k - ('a' - 'A') : k);
      for (int i = 1; i <= m.count; ++i) {
        if (m.item(i).text[0] == letter) {
          m.current = static_cast<std::uint8_t>(i);
          draw_menu(p);
          p.LastKey = key::kEnter;
          break;
        }
      }
    }
  } while (p.LastKey != key::kEnter);
}

namespace {

void close_instruction_help(Program& p) {
  if (p.InstructionHelpShown) toggle_instruction_help(p);
}

// Memory holds code assembled from a text that has been changed since: true when the pupil
// runs it all the same.
bool run_old_code(Program& p, std::string_view title) {
  if (!p.AssembledText || same_lines(*p.AssembledText, p.text)) return true;
  clear_menu_bar(p);
  show_title(p, title);
  open_message_box(p, "", "Teksten er ændret siden"_cp, "sidste assemblering.",
                   " Kør alligevel? (j/n) "_cp, false);
  const bool yes = ask_yes_no(p, true);
  close_message_box(p);
  return yes;
}

void start_run(Program& p, bool step) {
  if (!run_old_code(p, step ? "STEPRUN" : "RUN")) return;
  p.StepMode = step;
  p.machine.P = 0;
  draw_register_p(p);
  run_program(p);
}

void open_sub_menu(Program& p, int menu) {
  p.CurrentMenu = menu;
  if (menu != kAssemblerMenu) clear_status(p);
  show_help_line(p, "ESC: retur til hovedmenu");
}

}  // namespace

void dispatch(Program& p) {
  const int item = p.current_menu().current;
  switch (p.CurrentMenu) {
    case kMainMenu:
      switch (item) {
        case 1:
          close_instruction_help(p);
          run_editor(p);
          // Leaves the menu on the assembler item, so that a further Enter after editing goes on
          // to it.
          p.menu(kMainMenu).current = 2;
          break;
        case 2: open_sub_menu(p, kAssemblerMenu); break;
        case 3: start_run(p, false); break;
        case 4: start_run(p, true); break;
        case 5: open_sub_menu(p, kResetMenu); break;
        case 6:
          close_instruction_help(p);
          open_sub_menu(p, kFileMenu);
          break;
        case 7: print_command(p); break;
        case 8: exit_program(p); break;
        default: break;
      }
      break;
    case kFileMenu:
      // The file dialogs and the list box cover the instruction help box and their closers do
      // not draw it again; F1 may have opened it since the FILE menu was entered.
      close_instruction_help(p);
      switch (item) {
        case 1: load_command(p); break;
        case 2: save_command(p); break;
        case 3: dir_command(p); break;
        case 4: change_dir_command(p); break;
        default: break;
      }
      break;
    case kAssemblerMenu:
      if (item == 1 || item == 2) {
        p.StepMode = item != 1;
        run_assembly(p);
      } else {
        report_internal_error(p, "B_Ass-menu");
      }
      break;
    case kResetMenu:
      switch (item) {
        case 1: reset_registers(p); break;
        case 2: clear_output_screen(p); break;
        case 3: clear_memory(p); break;
        case 4:
          reset_registers(p);
          clear_output_screen(p);
          clear_memory(p);
          break;
        default: break;
      }
      break;
    default:
      break;
  }
  // The cases above leave by break and not by return, so this is reached after each command that
  // comes back, also when the exit was answered with no.
  keep_for_recovery(p);
}

void exit_program(Program& p) {
  clear_menu_bar(p);
  show_title(p, "AFSLUT");
  // The question stays as it is; its box's bottom line says when the answer j would lose text.
  open_message_box(p, "", "Ønsker du at afslutte"_cp, "BREKO? (j/n)",
                   text_unsaved(p) ? " Teksten er ikke gemt " : "", false);
  if (!ask_yes_no(p)) {
    close_message_box(p);
    return;
  }
  // The pupil chose to leave the text: whatever ends the program from here keeps nothing.
  p.recovery.keep({});
  Console& c = p.console;
  full_screen_window(p);
  set_base_colours(p, p.colours.BaseColours);
  c.console_clear();
  c.console_write("BREKO afsluttes, et øjeblik\r\n"_cp);
  p.files.change_directory(p.StartDirectory);  // a failure does not stop the exit
  set_base_colours(p, p.colours.BaseColours.reversed());
  c.console_clear();
  c.console_write("\r\nBREKO afsluttet\r\n\r\n\r\n");
  show_cursor(p);
  // Undoes install_binary_glyphs from start_up, and has to come before end_program, which does not
  // come back.
  restore_binary_glyphs(p);
  p.host.end_program(0);
}

}  // namespace breko
