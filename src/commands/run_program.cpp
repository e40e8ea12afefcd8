#include "commands/run_program.h"

#include <string>
#include <string_view>

#include "commands/commands.h"
#include "screen/help_boxes.h"
#include "screen/key_readers.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "core/machine_core.h"
#include "commands/machine_io.h"
#include "commands/run_speed.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

void show_marker(Program& p, int n, char ch) {
  const std::optional<MemoryPlace> place = memory_place(p.display, n);
  if (!place) return;
  p.console.console_goto(place->marker_column, place->row);
  p.console.console_write_char(ch);
}

namespace {

constexpr std::string_view kStopText = "ESC: stop maskinkodeprogram";

constexpr std::size_t kSpeedColumn = 30;

// A help line of the whole width: `left` from column 1, `middle` from kSpeedColumn, `right`
// ending in column 80.
void show_help(Program& p, std::string_view left, std::string_view right,
               std::string_view middle = {}) {
  std::string line(static_cast<std::size_t>(kColumns), ' ');
  line.replace(0, left.size(), left);
  line.replace(kSpeedColumn - 1, middle.size(), middle);
  line.replace(line.size() - right.size(), right.size(), right);
  show_help_line(p, line);
}

void show_start_help(Program& p) {
  show_help(p, "MELLEMRUM: start maskinkodeprogram", "ESC: retur til hovedmenu");
}
void show_step_help(Program& p) { show_help(p, "MELLEMRUM: udfør næste ordre"_cp, kStopText); }
void show_pause_help(Program& p) {
  show_help(p, "MELLEMRUM: pause", kStopText, run_speed_text(p.RunSpeed));
}
void show_resume_help(Program& p) {
  show_help(p, "MELLEMRUM: genoptag run", kStopText, run_speed_text(p.RunSpeed));
}

// A key as every wait of a run reads it. By the time it is returned TAB has switched the
// display mode, the scroll keys have moved the memory window and F1 has toggled the
// instruction help box. An extended key comes back as its second code.
struct WaitKey {
  std::uint8_t code;
  bool extended;
  bool is(std::uint8_t plain) const { return !extended && code == plain; }
};

WaitKey read_wait_key(Program& p) {
  p.LastKey = read_key(p);
  if (p.LastKey != key::kExtended) return {p.LastKey, false};
  const std::uint8_t second = read_extended_key(p);
  if (second == scan::kF1) toggle_instruction_help(p);
  return {second, true};
}

// True on space, false on ESC; every other key is passed over without a sound.
bool wait_space_or_escape(Program& p) {
  for (;;) {
    const WaitKey k = read_wait_key(p);
    if (k.is(key::kSpace)) return true;
    if (k.is(key::kEsc)) return false;
  }
}

// Between two steps of Steprun: true on space (the next step), false on ESC. The keys that
// have done their work already (TAB, F1) and ";", which shares its code with F1's second code,
// pass silently; everything else beeps, the scroll keys after they have scrolled.
bool wait_for_step(Program& p) {
  for (;;) {
    const WaitKey k = read_wait_key(p);
    if (k.extended) {
      if (k.code != scan::kF1) beep(p);
    } else if (k.code == key::kSpace) {
      return true;
    } else if (k.code == key::kEsc) {
      return false;
    } else if (k.code != key::kTab && k.code != ';') {
      beep(p);
    }
  }
}

// One run of the machine program; lives as long as run_program.
class Engine {
 public:
  explicit Engine(Program& p) : p_(p), title_(p.StepMode ? "STEPRUN" : "RUN") {}

  void run() {
    clear_menu_bar(p_);
    show_title(p_, title_);
    if (p_.StepMode) {
      show_start_help(p_);
      set_colours(p_, p_.colours.PanelColours);
      show_marker(p_, p_.machine.P, '>');
      restore_colours(p_);
      previous_marker_ = p_.machine.P;
      if (!wait_space_or_escape(p_)) return finish();
      show_step_help(p_);
    } else {
      show_pause_help(p_);
    }
    set_base_colours(p_, p_.colours.PanelColours);
    while (!stop_) {
      pacer_.instruction_starts();
      step();
      if (stop_)
        show_end_message();
      else if (p_.StepMode)
        stop_ = !wait_for_step(p_);
      else
        while (!stop_ && pacer_.key_before_next()) take_run_key();
    }
    finish();
  }

 private:
  // One instruction and what it changed on the screen, then the marker beside the next one.
  void step() {
    MachineState& m = p_.machine;
    const StepResult r = execute_step(m);
    // Once per instruction, jumps included: P has its final value by now. Only the values:
    // the labels and boxes stand, as nothing covers the panels during a run.
    draw_register_p_value(p_);
    switch (r.effect) {
      case Effect::kStop:
        stop_ = true;
        break;
      case Effect::kRegisterA:
        draw_register_a_value(p_);
        break;
      case Effect::kCellWritten:
        refresh_cell(p_, r.operand);
        break;
      case Effect::kDivisionByZero:
        output_division_by_zero(p_);
        stop_ = true;
        break;
      case Effect::kInput:
        if (input_number(p_, m.cells[static_cast<std::size_t>(r.operand)])) {
          stop_ = true;
          interrupted_ = true;
        }
        refresh_cell(p_, r.operand);
        break;
      case Effect::kOutput:
        output_value(p_, m.cells[static_cast<std::size_t>(r.operand)]);
        break;
      case Effect::kJump:
      case Effect::kNothing:
        break;
    }
    show_marker(p_, previous_marker_, ':');
    show_marker(p_, m.P, '>');
    previous_marker_ = m.P;
  }

  // After STOP, a division by zero or ESC during IND; only ESC leaves it.
  void show_end_message() {
    clear_menu_bar(p_);
    show_title(p_, title_);
    clear_help_line(p_);
    set_colours(p_, p_.colours.BaseColours);
    write_at(p_, 1, 3,
             interrupted_ ? "Maskinkodeprogram afbrudt - " : "Maskinkodeprogram afsluttet - ");
    set_colours(p_, p_.colours.BaseColours.reversed());
    p_.console.console_write("Tryk på ESC"_cp);
    restore_colours(p_);
    while (!read_wait_key(p_).is(key::kEsc)) {
    }
  }

  // "+" and "-" while Run runs or is paused: true when k is one of them. The help line, drawn
  // by `show`, then tells the new speed; at either end of the speeds the key beeps.
  bool take_speed_key(WaitKey k, void (*show)(Program&)) {
    if (!k.is('+') && !k.is('-')) return false;
    const int speed = next_run_speed(p_.RunSpeed, k.code == '+');
    if (speed == p_.RunSpeed) beep(p_);
    p_.RunSpeed = speed;
    show(p_);
    return true;
  }

  // True on space (go on), false on ESC.
  bool wait_while_paused() {
    for (;;) {
      const WaitKey k = read_wait_key(p_);
      if (k.is(key::kSpace)) return true;
      if (k.is(key::kEsc)) return false;
      take_speed_key(k, show_resume_help);
    }
  }

  // A key arrived while Run was running: space pauses, ESC breaks the run off.
  void take_run_key() {
    const WaitKey k = read_wait_key(p_);
    if (take_speed_key(k, show_pause_help)) return;
    if (k.is(key::kSpace)) {
      clear_menu_bar(p_);
      show_title(p_, "RUN - PAUSE");
      show_resume_help(p_);
      if (wait_while_paused()) {
        show_title(p_, "RUN");
        show_pause_help(p_);
      } else {
        stop_ = true;
      }
    } else if (k.is(key::kEsc)) {
      stop_ = true;
      clear_help_line(p_);
      set_colours(p_, p_.colours.BaseColours);
      write_at(p_, 1, 3, "Maskinkodeprogram afbrudt - ");
      set_colours(p_, p_.colours.BaseColours.reversed());
      p_.console.console_write("Tryk på en tast"_cp);
      // Any one key ends it; TAB is an ordinary key here.
      p_.LastKey = p_.console.console_read_key();
      if (p_.LastKey == key::kExtended && read_extended_key(p_) == scan::kF1)
        toggle_instruction_help(p_);
      restore_colours(p_);
    }
  }

  void finish() {
    clear_help_line(p_);
    set_colours(p_, p_.colours.PanelColours);
    show_marker(p_, previous_marker_, ':');
    set_base_colours(p_, p_.colours.BaseColours);
  }

  Program& p_;
  const std::string_view title_;
  RunPacer pacer_{p_};
  bool stop_ = false;
  bool interrupted_ = false;  // ended by ESC during IND: the end message says "afbrudt"
  int previous_marker_ = -1;  // the cell beside which '>' stands, -1 for none
};

}  // namespace

void run_program(Program& p) { Engine(p).run(); }

}  // namespace breko
