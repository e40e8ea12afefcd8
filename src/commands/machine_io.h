// The machine's own input and output: the six-line output screen ("Skærm:") that UD and a
// division by zero write to and that scrolls up when a seventh line comes, and the number
// field through which IND reads a signed number into a cell.
#pragma once

#include <cstdint>
#include <string>

#include "screen/program.h"
#include "core/number_text.h"

namespace breko {

// A new line on the output screen: v in decimal, padded with blanks to 12 characters.
void output_value(Program& p, std::int32_t v);
// What UD lines noted without drawing have left to draw on the output screen.
struct OwedOutput {
  int first_line = 0;     // the first line stored since the last drawing; 0: nothing owed
  bool scrolled = false;  // the screen scrolled meanwhile: every line is to be drawn
};
// output_value in the output screen's state only; `owed` collects what is left to draw.
void note_output_value(Program& p, std::int32_t v, OwedOutput& owed);
// Draws what `owed` collected as output_value would have drawn it, then empties it.
void draw_owed_output(Program& p, OwedOutput& owed);
// A new line "DIV. MED 0" on the output screen.
void output_division_by_zero(Program& p);
// Drops line 1, moves lines 2..6 up and leaves line 6 blank; next_line becomes 6. Draws in the
// caller's colours.
void scroll_output_screen(Program& p);

// IND: prompts on the next output line and reads a number into `cell` (0 unless a number was
// entered; a value outside -32768..32767 is wrapped, a text that is no number gives 0).
// Returns true when the pupil cancelled with ESC (or Enter on an empty field).
bool input_number(Program& p, std::int32_t& cell);

// The number field on row y from column x, started by the key `first` (a digit or a sign);
// `text` receives what was typed. The value is meaningful only for kAccepted and kOutOfRange.
NumberReading edit_number(Program& p, int x, int y, std::uint8_t first, std::string& text);

}  // namespace breko
