// The recovery of a text the program was ended with: kept ready while the program runs, offered
// at the next start.
#include <string_view>
#include <utility>

#include "commands/commands.h"
#include "commands/file_command_steps.h"
#include "core/recovery_format.h"
#include "platform/recovery_file.h"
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

static_assert(kMaxRecoveryFileBytes < kMostRecoveryFileBytes,
              "the store reads every file the format can hold, and knows a larger one");

namespace {

void tell(Program& p, std::string_view line1, std::string_view line2) {
  open_message_box(p, "", line1, line2, "", true);
  wait_any_key(p);
  close_message_box(p);
}

}  // namespace

void offer_recovered_text(Program& p) {
  if (!p.recovery.can_keep())
    tell(p, "Ugemt tekst kan ikke reddes", "ved afbrydelse. Gem tit!");
  bool told_lost = false;
  for (const std::string& id : p.recovery.left_behind()) {
    const std::optional<std::string> bytes = p.recovery.take(id);
    if (!bytes) continue;  // another start took it first
    std::optional<RecoveredText> recovered = read_recovery_file(*bytes);
    if (!recovered) {
      // Not one this program can read: kept, not offered again. One that is the beginning of a
      // recovery file is a text the disk had no room for, which the pupil should know of.
      p.recovery.set_taken_aside();
      if (begins_as_recovery_file(*bytes) && !std::exchange(told_lost, true))
        tell(p, "Teksten fra sidste gang", "kunne ikke gemmes.");
      continue;
    }
    open_message_box(p, "", "Der er en tekst, som ikke", "blev gemt. Hent den? (j/n)",
                     recovered->complete ? "" : " Slutningen mangler ", false);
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
