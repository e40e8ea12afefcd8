// The pupil's own check of an exercise: T in the main menu runs memory against the cases the
// text carries in its ";=" comment lines (the hidden ones stay the teacher's) and shows how each
// fared in a box over the left half of the main screen.
#pragma once

#include <string>
#include <vector>

#include "screen/program.h"

namespace breko {

// The box's rows inside its frame: the case lines, at most this many, then the count.
inline constexpr int kSelfCheckRows = 13;

// What the box says, in CP865, one entry a row, at most kSelfCheckRows rows of up to `width`
// characters: each case passed or its first difference, a rule broken, or how to write a case
// when the text has none.
std::vector<std::string> self_check_report(const Program& p, int width);

// T: the report in the box until a key; the screen under it is put back as it was.
void self_check_command(Program& p);

// What the main menu's help line says of T at its right end (CP865): "T: afprøv opgaven" while
// the text holds a case line, else nothing.
std::string_view self_check_hint(const Program& p);

}  // namespace breko
