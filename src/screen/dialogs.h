// The three boxes that open over the main screen (the one-line input dialog, the list box and
// the four-line message box) and the one-line text field. Boxes save nothing of what they cover:
// each closer repaints the areas beneath from the program's state. Positions are absolute.
#pragma once

#include <string>
#include <string_view>

#include "screen/program.h"

namespace breko {

void build_dialog_frames(Program& p);

void open_input_dialog(Program& p, std::string_view title);
void close_input_dialog(Program& p);
// Leaves the window at the list box (columns 1..44, rows 7..21) in ListColours.
void open_list_dialog(Program& p, std::string_view title);
void close_list_dialog(Program& p);
// text1 is written over the top frame line, text2 and text3 are the message, text4 is written
// over the bottom frame line. Leaves the window at the box; beeps.
void open_message_box(Program& p, std::string_view text1, std::string_view text2,
                      std::string_view text3, std::string_view text4, bool is_error);
void close_message_box(Program& p);

// Edits `text` (up to 80 characters) in a field of width + 1 cells from (column, row). The
// first printable key replaces a pre-filled text as a whole; ESC gives the text back as it was
// and sets `cancelled`. Typing stops at position 50. It takes printable ASCII and the letters
// of the code page (æ ø å, é ü ä ö, ...); every other key beeps.
void edit_line(Program& p, int column, int row, std::string& text, bool& cancelled, int width);

}  // namespace breko
