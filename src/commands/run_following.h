// What lets a pupil follow a run in the program's own text: whenever the run waits for the
// pupil, the cell at P is in the memory window and the line that filled its word is marked "<"
// beside it; and Run's stop marks, the words of marked lines that Run pauses before.
#pragma once

#include <bitset>

#include "core/machine_core.h"
#include "screen/program.h"

namespace breko {

// Brings cell n into the memory window and its '>' with it, and marks the line whose word fills
// it as the running line (none for a cell no line filled). Drawn at once, in the whole screen;
// the remembered colours stay.
void follow_cell(Program& p, int n);
// The run is over: no running line.
void stop_following(Program& p);

// Does a paced Run at this speed show the running line after every instruction?
bool follows_every_step(int run_speed);

// The cells whose words come from lines with a stop mark, as the text stands when Run starts
// (marks cannot change while it runs).
class StopMarks {
 public:
  StopMarks() = default;  // none: Steprun ignores the marks
  explicit StopMarks(const Program& p);
  // Run pauses before the instruction in cell n.
  bool stops_before(int n) const { return any_ && cells_[static_cast<std::size_t>(n)]; }
  bool any() const { return any_; }

 private:
  std::bitset<kCellCount> cells_;
  bool any_ = false;
};

}  // namespace breko
