// The recovery of a text the program was ended with: kept ready while the program runs, offered
// at the next start.
#include "commands/commands.h"
#include "commands/file_command_steps.h"
#include "core/recovery_format.h"
#include "screen/dialogs.h"
#include "screen/editor_column.h"
#include "screen/screen.h"

namespace breko {

void keep_for_recovery(Program& p) {
  if (!text_unsaved(p)) {
    p.recovery.keep({});
    return;
  }
  p.recovery.keep(recovery_file_bytes(p.text, p.CurrentFileName, p.CurrentDirectory));
}

void offer_recovered_text(Program& p) {
  for (const std::string& id : p.recovery.left_behind()) {
    const std::optional<std::string> bytes = p.recovery.take(id);
    if (!bytes) continue;  // another start took it first
    std::optional<RecoveredText> recovered = read_recovery_file(*bytes);
    if (!recovered) {
      // Not one this program can read: kept, not offered again.
      p.recovery.set_taken_aside();
      continue;
    }
    open_message_box(p, "", "Der er en tekst, som ikke", "blev gemt. Hent den? (j/n)", "", false);
    const bool yes = ask_yes_no(p);
    close_message_box(p);
    if (!yes) {
      p.recovery.set_taken_aside();
      continue;
    }
    // Its text, with its name and directory, and still unsaved: no file holds it yet.
    p.text = recovered->text;
    p.view = EditorView{};
    p.CurrentFileName = recovered->file_name;
    change_to_directory(p, recovered->directory);  // gone since: the start directory stays
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
    // Ready to be written again before the file it came from goes.
    keep_for_recovery(p);
    p.recovery.drop_taken();
    return;
  }
}

}  // namespace breko
