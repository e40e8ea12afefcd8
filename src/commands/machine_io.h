// The machine's own input and output: the six-line output screen ("Skærm:") that UD and a
// division by zero write to and that scrolls up when a seventh line comes, and the number
// field through which IND reads a signed number into a cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/program.h"
#include "core/number_text.h"

namespace breko {

// A new line on the output screen: v in decimal, padded with blanks to 12 characters.
void output_value(Program& p, std::int32_t v);
// Values a run's UDs wrote that the output screen has not taken yet: only the last six can
// still be seen, so only those are kept, with how many there were.
struct OwedOutput {
  std::array<std::int32_t, 6> last{};
  std::uint64_t count = 0;
  void add(std::int32_t v) { last[count++ % last.size()] = v; }
};
// The owed values into the output screen, state and drawing, as output_value for each of them
// would have left it; empties `owed`.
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
