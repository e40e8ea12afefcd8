// The terminal's control strings from its terminfo entry (the ncursesw terminfo library).
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/terminal_strings.h"

namespace breko::terminal {

// The strings for the terminal on `fd`, whose type is `term` (the TERM variable). A type that
// terminfo does not know gets the ANSI strings; a terminal that cannot place the cursor (or no
// type at all) gives nothing and `error` says why.
std::optional<TerminalStrings> load_terminfo(int fd, const char* term, std::string& error);

}  // namespace breko::terminal
