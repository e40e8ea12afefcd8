// Run's speed control: the speeds "+" and "-" step through, the speed's text on the help line,
// and the pacing that lets a pupil follow the program one instruction at a time. The time is
// the console's (its frontend's clock), so the in-memory console paces by a fake clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/program.h"

namespace breko {

// Program::RunSpeed when Run is not paced: as fast as the display allows.
inline constexpr int kFullSpeed = 0;

// The speed after `speed` one step faster ("+") or slower ("-") through 1, 2, 5, 10, 20, 50,
// 100 and 1000 instructions per second and full speed; `speed` itself at either end.
int next_run_speed(int speed, bool faster);
// "+/-: fart 5/s", or "+/-: fuld fart" at full speed.
std::string run_speed_text(int speed);
// "+" (faster) or "-": Program::RunSpeed one step on, a beep at either end of the speeds.
void change_run_speed(Program& p, bool faster);

// A help line of the whole width as Run shows them: `left` from column 1, `middle` (the speed)
// from column 30, `right` ending in column 80.
void show_run_help_line(Program& p, std::string_view left, std::string_view right,
                        std::string_view middle = {});
// The main menu's help line: blank, as it has always been, until the pupil has changed the
// speed or the text holds a case line; then the speed as Run shows it and T at the right end.
void show_main_menu_help(Program& p);

// Paces one Run by Program::RunSpeed, and tells Run when to look between two instructions.
// At full speed Run looks for a key every few instructions only, a varying number of them, so
// that the frames a frontend presents while it looks catch the program at varying points (a
// loop whose length divides a fixed interval would look frozen). At a set speed, and in
// Steprun, Run looks after every instruction: at a set speed an instruction starts one
// interval after the one before; meanwhile the screen is presented, showing what the
// instruction did and the marker at the next one, and a key is taken as soon as it comes.
class RunPacer {
 public:
  // The first instruction of a Run at a set speed starts now; one slowed down from full speed
  // starts at once.
  explicit RunPacer(Program& p)
      : p_(p),
        started_(p.RunSpeed != kFullSpeed ? p.console.console_now() : Frontend::Clock::time_point{}) {}

  // After each instruction: true when Run is to look (call key_before_next) before the next.
  // Inline and next to free, as Run calls it for every instruction.
  bool due() {
    if (--until_look_ != 0) [[likely]]
      return false;
    look_again_later();
    return true;
  }
  // After due(): true when a key is there to take before the next instruction. Called again
  // after each key taken: at full speed the call after the first is false; at a set speed the
  // call waits on until the next instruction is due, by the speed then set.
  bool key_before_next();
  // Run looks after every instruction from now on: at a set speed, or in Steprun.
  bool every_instruction() const { return p_.StepMode || p_.RunSpeed != kFullSpeed; }

 private:
  bool wait_for_next();
  void look_again_later();

  Program& p_;
  Frontend::Clock::time_point started_;  // of the instruction carried out last, at a set speed
  unsigned until_look_ = 1;               // instructions until Run looks next
  bool looked_ = false;                   // at full speed, for a key at this look
  std::uint32_t draw_ = 0x9E3779B9u;      // the state that varies the full-speed interval
};

}  // namespace breko
