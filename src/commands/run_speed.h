// Run's speed control: the speeds "+" and "-" step through, the speed's text on the help line,
// and the pacing that lets a pupil follow the program one instruction at a time. The time is
// the console's (its frontend's clock), so the in-memory console paces by a fake clock.
#pragma once

#include <cstdint>
#include <string>

#include "screen/program.h"

namespace breko {

// Program::RunSpeed when Run is not paced: as fast as the display allows.
inline constexpr int kFullSpeed = 0;

// The speed after `speed` one step faster ("+") or slower ("-") through 1, 2, 5, 10, 20, 50,
// 100 and 1000 instructions per second and full speed; `speed` itself at either end.
int next_run_speed(int speed, bool faster);
// "+/-: fart 5/s", or "+/-: fuld fart" at full speed.
std::string run_speed_text(int speed);

// Paces one Run by Program::RunSpeed. At full speed the run looks for a key once per
// instruction and goes straight on. At a set speed an instruction starts one interval after
// the one before; meanwhile the screen is presented, showing what the instruction did and the
// marker at the next one, and a key is taken as soon as it comes.
class RunPacer {
 public:
  explicit RunPacer(Program& p) : p_(p) {}

  // Right before an instruction is carried out. Full speed reads no clock and, like
  // key_before_next, stays inline: Run makes both calls for every instruction.
  void instruction_starts() {
    looked_ = false;
    if (p_.RunSpeed != kFullSpeed) started_ = p_.console.console_now();
  }
  // After it: true when a key is there to take before the next instruction. Called again after
  // each key taken: at full speed the call after the first is false; at a set speed the call
  // waits on until the next instruction is due, by the speed then set.
  bool key_before_next() {
    if (p_.RunSpeed != kFullSpeed) return wait_for_next();
    if (looked_) return false;
    looked_ = true;
    return p_.console.console_key_pressed();
  }

 private:
  bool wait_for_next();

  Program& p_;
  Frontend::Clock::time_point started_{};  // of the instruction, at a set speed
  bool looked_ = false;                    // at full speed, for a key since it started
};

}  // namespace breko
