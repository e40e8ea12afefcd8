// Steps the four FILE commands share: their help lines, their boxes and the change of directory.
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

// Changes the current directory (and drive, when `path` begins with one) as the pupil typed
// it; on success CurrentDirectory follows. False on any error, changing nothing.
bool change_to_directory(Program& p, const std::string& path);

}  // namespace breko
