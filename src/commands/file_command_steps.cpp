/*
 * Building blocks for commands that ask for a file or directory name: help line, message boxes
 * held until ESC, one edit of the field, and the directory change.
 */
#include "commands/file_command_steps.h"

#include "core/source_file.h"
#include "screen/dialogs.h"
#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

void show_exit_help(Program& p, std::string_view command) {
  show_help_line(p, "ESC: exit" + std::string(command));
}

void show_error_box(Program& p, std::string_view text2, std::string_view text3,
                    std::string_view text4) {
  open_message_box(p, " FEJL ", text2, text3, text4, true);
  wait_escape(p);
}

void show_no_files_box(Program& p) {
  open_message_box(p, "", "Ingen filer", " Tryk på ESC "_cp, "", false);
  wait_escape(p);
}

// Edits name in place, so a repeated call starts from the text left by the last one.
bool edit_name_field(Program& p, std::string& name, NameLetters letters, FieldColours colours) {
  bool cancelled = false;
  set_colours(p, p.colours.DialogColours);
  edit_line(p, 6, 6, name, cancelled, 34);
  if (letters == NameLetters::kUpperCase) upper_case_letters(name);
  hide_cursor(p);
  if (colours == FieldColours::kRestored) restore_colours(p);
  return !cancelled && !name.empty();
}

bool change_to_directory(Program& p, const std::string& path) {
  // The directory is asked for again, not copied from path, which may be relative, such as "..".
  if (p.files.change_directory(path) != kDosOk) return false;
  p.CurrentDirectory = p.files.current_directory();
  return true;
}

}  // namespace breko
