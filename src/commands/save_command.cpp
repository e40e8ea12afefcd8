// Save: writes the source text to the file named in the dialog, asking before it replaces an
// existing entry.
#include <memory>

#include "commands/file_command_steps.h"
#include "core/source_file.h"
#include "screen/dialogs.h"
#include "core/file_names.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr std::string_view kSaveHelp = "ESC: exit Save";
// Every kind of entry, volume labels and directories included: a name any of them holds
// counts as taken.
constexpr std::uint8_t kAnyEntry = dos::kReadOnly | dos::kHidden | dos::kSystem |
                                   dos::kVolumeLabel | dos::kDirectory | dos::kArchive;

bool entry_exists(Program& p, std::string_view name) {
  FileSearch search;
  DirEntry found;
  return p.files.find_first(name, kAnyEntry, search, found) == kDosOk;
}

bool may_overwrite(Program& p) {
  open_message_box(p, "", "Filen eksisterer allerede", " overskrives (j/n)? ", "", false);
  const bool yes = ask_yes_no(p);
  close_message_box(p);
  show_help_line(p, kSaveHelp);
  return yes;
}

void report_save_error(Program& p, std::string_view text) {
  clear_help_line(p);
  show_error_box(p, text, "", " Tryk på ESC "_cp);
  close_message_box(p);
  show_help_line(p, kSaveHelp);
}

}  // namespace

void save_command(Program& p) {
  clear_menu_bar(p);
  show_title(p, "SAVE");
  show_help_line(p, kSaveHelp);
  open_input_dialog(p, "Save filnavn:");
  // The name is edited aside: CurrentFileName names the file the text was last saved to or
  // loaded from, so it changes only when a save succeeds.
  std::string name = p.CurrentFileName;
  name_field_loop(p, name, NameLetters::kUpperCase, FieldColours::kRestored, [&] {
    const std::string full = name + default_extension(name);
    clear_help_line(p);
    if (entry_exists(p, full) && !may_overwrite(p)) return false;

    std::unique_ptr<TextWriter> file;
    if (p.files.create_text_file(full, file) != kDosOk) {
      report_save_error(p, "Fejl ved skrivning på fil"_cp);
      return false;
    }
    set_base_colours(p, p.colours.BaseColours);
    p.console.console_goto(1, 4);
    p.console.console_clear_eol();
    write_at(p, 1, 4, "Saving");
    const bool written = write_source_text(*file, p.text, p.text_form);
    // A close can report a write the host held back: the file is no better than a failed line.
    const bool closed = file->close() == kDosOk;
    if (written && closed) {
      p.CurrentFileName = remembered_file_name(full);
      p.SavedText = p.text;
    }
    clear_status(p);
    if (!written || !closed) report_save_error(p, "Fejl under skrivning på fil "_cp);
    return true;
  });
  close_input_dialog(p);
  show_help_line(p, kBackToMainMenuHelp);
}

}  // namespace breko
