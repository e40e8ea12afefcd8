// Steps the four FILE commands share: their help lines, their boxes, the name field and the
// change of directory.
#pragma once

#include <string>
#include <string_view>

#include "screen/program.h"

namespace breko {

inline constexpr std::string_view kBackToMainMenuHelp = "ESC: retur til hovedmenu";

// "ESC: exit" followed by the command's own words, such as " Load".
void show_exit_help(Program& p, std::string_view command);

// An error box over the dialog, waited on until ESC; the caller closes what it covers.
void show_error_box(Program& p, std::string_view text2, std::string_view text3,
                    std::string_view text4);
// The box of a search that found nothing, waited on until ESC; the caller closes it.
void show_no_files_box(Program& p);

// Whether the text taken from the name field has its letters made capitals.
enum class NameLetters { kAsTyped, kUpperCase };
// What stays set when the name field is left: Load goes on in the field's colours.
enum class FieldColours { kRestored, kKept };

// The input dialog's field, edited once: false when the pupil left it with ESC or emptied it.
bool edit_name_field(Program& p, std::string& name, NameLetters letters, FieldColours colours);

// Asks for a name in the input dialog until `attempt` (which reads `name`) says the command is
// done, or until the pupil leaves the field.
template <class Attempt>
void name_field_loop(Program& p, std::string& name, NameLetters letters, FieldColours colours,
                     Attempt&& attempt) {
  while (edit_name_field(p, name, letters, colours) && !attempt()) {
  }
}

// Changes the current directory (and drive, when `path` begins with one) as the pupil typed
// it; on success CurrentDirectory follows. False on any error, changing nothing.
bool change_to_directory(Program& p, const std::string& path);

}  // namespace breko
