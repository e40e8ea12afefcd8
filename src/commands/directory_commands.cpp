// Dir shows the files matching a mask; ChangeDir changes the current drive and directory.
#include "commands/file_command_steps.h"
#include "commands/file_list.h"
#include "screen/dialogs.h"
#include "core/file_names.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

void dir_command(Program& p) {
  clear_menu_bar(p);
  show_title(p, "DIR");
  show_exit_help(p, " Dir");
  open_input_dialog(p, "Filmaske:");
  std::string mask = "*.BRK";
  if (edit_name_field(p, mask, NameLetters::kAsTyped, FieldColours::kKept)) {
    // A drive or a directory alone lists the second kind of source file there.
    if (mask.back() == ':' || mask.back() == '\\') mask += "*.BRC";
    FileList list;
    collect_file_list(p, list, mask + default_extension(mask), false);
    show_help_line(p, "ESC: exit");
    if (list.last >= 0) {
      open_list_dialog(p, mask);
      view_file_list(p, list);
    } else {
      show_no_files_box(p);  // the list box's closer below covers the message box too
    }
  }
  full_screen_window(p);
  close_list_dialog(p);
  close_input_dialog(p);
  show_help_line(p, kBackToMainMenuHelp);
}

void change_dir_command(Program& p) {
  clear_menu_bar(p);
  show_title(p, "ChangeDir");
  std::string field = p.CurrentDirectory;
  show_exit_help(p, " ChangeDir");
  open_input_dialog(p, "Ny directory:");
  name_field_loop(p, field, NameLetters::kAsTyped, FieldColours::kRestored, [&] {
    if (change_to_directory(p, field)) {
      clear_status(p);
      return true;
    }
    // The text stays in the field for correction.
    clear_help_line(p);
    show_error_box(p, "Kan ikke finde directory", " Tryk på ESC "_cp, "");
    close_message_box(p);
    clear_status(p);
    show_exit_help(p, " ChangeDir");
    return false;
  });
  close_input_dialog(p);
  clear_status(p);
  show_help_line(p, kBackToMainMenuHelp);
}

}  // namespace breko
