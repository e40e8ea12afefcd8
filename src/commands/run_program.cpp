#include "commands/run_program.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "screen/help_boxes.h"
#include "screen/key_readers.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "core/machine_core.h"
#include "core/machine_run.h"
#include "commands/machine_io.h"
#include "commands/run_following.h"
#include "commands/run_speed.h"
#include "commands/step_history.h"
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
constexpr std::string_view kBackText = "BS: tilbage";
constexpr std::string_view kPausedBackText = "BS:bak";
constexpr std::size_t kSpeedColumn = 30, kPausedBackColumn = 47;

void show_help(Program& p, std::string_view left, std::string_view right,
               std::string_view middle = {}) {
  show_run_help_line(p, left, right, middle);
}

void show_start_help(Program& p) {
  show_help(p, "MELLEMRUM: start maskinkodeprogram", "ESC: retur til hovedmenu");
}
void show_step_help(Program& p) {
  show_help(p, "MELLEMRUM: udfør næste ordre"_cp, kStopText, kBackText);
}
void show_pause_help(Program& p) {
  show_help(p, "MELLEMRUM: pause", kStopText, run_speed_text(p.RunSpeed));
}
// Paused, the speed (up to column 45) leaves room for the short form only, from column 47. A
// full-speed run keeps nothing to step back to, so its pause offers no Backspace.
void show_resume_help(Program& p) {
  std::string middle = run_speed_text(p.RunSpeed);
  if (p.RunSpeed != kFullSpeed) {
    middle.resize(kPausedBackColumn - kSpeedColumn, ' ');
    middle += kPausedBackText;
  }
  show_help(p, "MELLEMRUM: genoptag run", kStopText, middle);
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

// What the pupil asked for in a wait between two steps.
enum class WaitAnswer : std::uint8_t { kGoOn, kStop, kBack };

// Between two steps of Steprun: space (the next step), ESC or Backspace. The keys that have
// done their work already (TAB, F1) and ";", which shares its code with F1's second code,
// pass silently; everything else beeps, the scroll keys after they have scrolled.
WaitAnswer wait_for_step(Program& p) {
  for (;;) {
    const WaitKey k = read_wait_key(p);
    if (k.extended) {
      if (k.code != scan::kF1) beep(p);
    } else if (k.code == key::kSpace) {
      return WaitAnswer::kGoOn;
    } else if (k.code == key::kEsc) {
      return WaitAnswer::kStop;
    } else if (k.code == key::kBackspace) {
      return WaitAnswer::kBack;
    } else if (k.code != key::kTab && k.code != ';') {
      beep(p);
    }
  }
}

// A set of cell numbers 0..255.
class CellSet {
 public:
  void add(int n) {
    const auto u = static_cast<unsigned>(n);
    words_[u >> 6] |= std::uint64_t{1} << (u & 63);
  }
  template <typename F>
  void for_each(F f) const {
    for (std::size_t w = 0; w < words_.size(); ++w)
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        f(static_cast<int>(w * 64) + std::countr_zero(bits));
  }
  void clear() { words_ = {}; }

 private:
  std::array<std::uint64_t, 4> words_{};
};

// The line on row 3 that ends a run, in base colours, with the key to press reversed after it;
// the caller restores the colours.
void show_end_line(Program& p, bool interrupted, std::string_view key_text) {
  clear_help_line(p);
  set_colours(p, p.colours.BaseColours);
  write_at(p, 1, 3, interrupted ? "Maskinkodeprogram afbrudt - " : "Maskinkodeprogram afsluttet - ");
  set_colours(p, p.colours.BaseColours.reversed());
  p.console.console_write(key_text);
}

// One run of the machine program on the screen; lives as long as run_program. The run itself
// is core's (run_machine): the engine follows it as its observer, and is its MachineIo, the
// output screen and the IND field. Between two steps it paces Run and reads the keys.
//
// The display follows every instruction, but what an instruction changes on the screen is
// only noted (which cells were written, whether A changed, which marker places the '>' left,
// the values UD wrote, which the output screen takes when they are drawn)
// and owed to the console, which has it drawn (draw_owed) as soon as anything looks at the
// grid: a frame being presented, a wait for a key, any other drawing. The grid is then exactly
// what drawing after every instruction would have made, cursor and colours included; an
// instruction that waits (IND) or ends the run with a line (a division by zero) is drawn at
// once.
class Engine final : public OwedDrawing, public MachineIo, public RunObserver {
 public:
  Engine(Program& p, RunDrawing drawing)
      : p_(p), title_(p.StepMode ? "STEPRUN" : "RUN"),
        every_instruction_(drawing == RunDrawing::kEveryInstruction) {}
  ~Engine() override { p_.console.settle(); }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void run() {
    clear_menu_bar(p_);
    show_title(p_, title_);
    if (p_.StepMode) {
      show_start_help(p_);
      set_colours(p_, p_.colours.PanelColours);
      show_marker(p_, p_.machine.P, '>');
      restore_colours(p_);
      previous_marker_ = p_.machine.P;
      follow_cell(p_, previous_marker_);
      if (!wait_space_or_escape(p_)) return finish();
      show_step_help(p_);
    } else {
      show_pause_help(p_);
    }
    set_base_colours(p_, p_.colours.PanelColours);
    follow_history();
    // Without stop marks nothing is asked before an instruction, which keeps Run's loop as
    // short as the display allows.
    Unmarked unmarked(*this);
    const RunReport report = stop_marks_.any()
                                 ? run_machine(p_.machine, *this, kNoStepLimit, *this)
                                 : run_machine(p_.machine, *this, kNoStepLimit, unmarked);
    p_.RunSteps = report.steps;
    if (report.end != RunEnd::kBrokenOff) show_end_message(report.end == RunEnd::kEmptyLine);
    finish();
  }

  // The engine as the observer of a run without stop marks: every hook but before_step.
  struct Unmarked : RunObserver {
    static constexpr bool kWatchesBeforeStep = false;
    explicit Unmarked(Engine& e) : engine(e) {}
    void at_io(const StepResult& r, MachineState& m) { engine.at_io(r, m); }
    std::optional<RunEnd> after_step(const StepResult& r, MachineState& m, std::uint64_t steps,
                                     std::optional<RunEnd> end) {
      return engine.after_step(r, m, steps, end);
    }
    Engine& engine;
  };

  // The run's observer.
  std::optional<RunEnd> before_step(MachineState& m, std::uint64_t) {
    if (stop_marks_.stops_before(m.P) && !pause_at_mark(m.P)) return RunEnd::kBrokenOff;
    return std::nullopt;
  }
  void at_io(const StepResult& r, MachineState&) { io_cell_ = r.operand; }
  // What the instruction changed on the screen, owed unless its input or output drew it; then,
  // unless it ended the run, the keys until the next instruction when the pacer says to look.
  std::optional<RunEnd> after_step(const StepResult& r, MachineState& m, std::uint64_t,
                                   std::optional<RunEnd> end) {
    if (drawn_) {
      drawn_ = false;
      show_marker(p_, previous_marker_, ':');
      show_marker(p_, m.P, '>');
      previous_marker_ = m.P;
    } else {
      owe(r);
    }
    if (end) return end;
    if (!pacer_.due()) [[likely]]
      return std::nullopt;
    return between_steps();
  }

  // The run's MachineIo. IND and a division by zero wait or end the run, so they are drawn as
  // they go: P once it has its final value, then the effect, then (after_step) the marker
  // beside the next instruction. UD is owed like any other change.
  IndRead input() override {
    drawing_io();
    // IND never jumps: it stands in the cell before P.
    follow_cell(p_, p_.machine.P == 0 ? kCellCount - 1 : p_.machine.P - 1);
    std::int32_t& cell = p_.machine.cells[static_cast<std::size_t>(io_cell_)];
    const bool cancelled = input_number(p_, cell);
    refresh_cell(p_, io_cell_);
    return {cancelled ? IndRead::Kind::kEmpty : IndRead::Kind::kNumber, cell};
  }
  bool output(std::int32_t value) override {
    owed_output_.add(value);
    return true;
  }
  bool output_division_by_zero() override {
    drawing_io();
    breko::output_division_by_zero(p_);
    return true;
  }

 private:
  void drawing_io() {
    // The instructions before it first: their markers have '>' beside this one.
    p_.console.settle();
    draw_register_p_value(p_);
    drawn_ = true;
  }

  // What one instruction changed, noted and owed to the console.
  void owe(const StepResult& r) {
    if (r.effect == Effect::kOutput) {
      last_ = Last::kOutput;
    } else if (r.effect == Effect::kRegisterA) {
      owed_a_ = true;
      last_ = Last::kA;
    } else if (r.effect == Effect::kCellWritten) {
      owed_cells_.add(r.operand);
      last_ = Last::kCell;
      last_cell_ = r.operand;
    } else {
      last_ = Last::kNothing;  // STOP, a jump, nothing
    }
    if (previous_marker_ >= 0) left_markers_.add(previous_marker_);
    last_left_ = previous_marker_;
    previous_marker_ = p_.machine.P;
    p_.console.owe(*this);
    if (every_instruction_) p_.console.settle();
  }

  // What the owed instructions changed, drawn from the machine as it stands, in the order that
  // leaves cursor and colours as drawing after each of them would have: each instruction drew
  // P, then A or its cell, then ':' where '>' stood and '>' beside the next one. What the
  // earlier instructions drew goes first, then the last instruction's own drawing, which
  // decides where the cursor is left (none of these places overlap).
  void draw_owed() override {
    owed_cells_.for_each([this](int n) {
      if (last_ != Last::kCell || n != last_cell_) refresh_cell(p_, n);
    });
    if (owed_a_ && last_ != Last::kA) draw_register_a_value(p_);
    if (last_ != Last::kOutput) draw_owed_output(p_, owed_output_);
    left_markers_.for_each([this](int n) {
      if (n != last_left_) show_marker(p_, n, ':');
    });
    draw_register_p_value(p_);
    if (last_ == Last::kA) draw_register_a_value(p_);
    if (last_ == Last::kCell) refresh_cell(p_, last_cell_);
    if (last_ == Last::kOutput) draw_owed_output(p_, owed_output_);
    show_marker(p_, last_left_, ':');
    show_marker(p_, previous_marker_, '>');
    owed_cells_.clear();
    left_markers_.clear();
    owed_a_ = false;
  }

  // After STOP, a division by zero or ESC during IND (interrupted); only ESC leaves it.
  void show_end_message(bool interrupted) {
    p_.console.settle();
    clear_menu_bar(p_);
    show_title(p_, title_);
    show_end_line(p_, interrupted, "Tryk på ESC"_cp);
    restore_colours(p_);
    follow_cell(p_, previous_marker_);
    while (!read_wait_key(p_).is(key::kEsc)) {
    }
  }

  // "+" and "-" while Run runs or is paused: true when k is one of them. The help line, drawn
  // by `show`, then tells the new speed; at either end of the speeds the key beeps.
  bool take_speed_key(WaitKey k, void (*show)(Program&)) {
    if (!k.is('+') && !k.is('-')) return false;
    change_run_speed(p_, k.code == '+');
    show(p_);
    return true;
  }

  // True on space (go on), false on ESC; Backspace steps back.
  bool wait_while_paused() {
    for (;;) {
      const WaitKey k = read_wait_key(p_);
      if (k.is(key::kSpace)) return true;
      if (k.is(key::kEsc)) return false;
      if (k.is(key::kBackspace))
        step_back(show_resume_help);
      else
        take_speed_key(k, show_resume_help);
    }
  }

  // Before the word of a marked line: paused as space pauses, '>' beside it even before the
  // run's first instruction. False on ESC.
  bool pause_at_mark(int cell) {
    p_.console.settle();
    if (previous_marker_ < 0) {
      previous_marker_ = cell;
      set_colours(p_, p_.colours.PanelColours);
      show_marker(p_, cell, '>');
      restore_colours(p_);
    }
    return pause_run();
  }

  // Space while Run runs, or a stop mark: paused until space (true) or ESC (false).
  bool pause_run() {
    p_.console.settle();
    clear_menu_bar(p_);
    show_title(p_, "RUN - PAUSE");
    show_resume_help(p_);
    follow_cell(p_, previous_marker_);
    if (!wait_while_paused()) return false;
    show_title(p_, "RUN");
    show_pause_help(p_);
    return true;
  }

  // A key arrived while Run was running: space pauses, ESC breaks the run off (true).
  bool take_run_key() {
    p_.console.settle();
    const WaitKey k = read_wait_key(p_);
    if (take_speed_key(k, show_pause_help)) return false;
    if (k.is(key::kSpace)) {
      if (!pause_run()) return true;
    } else if (k.is(key::kEsc)) {
      show_end_line(p_, true, "Tryk på en tast"_cp);
      restore_colours(p_);
      follow_cell(p_, previous_marker_);
      // Any one key ends it; TAB is an ordinary key here.
      p_.LastKey = p_.console.console_read_key();
      if (p_.LastKey == key::kExtended && read_extended_key(p_) == scan::kF1)
        toggle_instruction_help(p_);
      restore_colours(p_);
      return true;
    }
    return false;
  }

  // Between two instructions, when the pacer says to look: Steprun's wait, or the keys that came
  // while Run runs (at a set speed, the wait until the next instruction is due).
  [[gnu::noinline]] std::optional<RunEnd> between_steps() {
    if (p_.StepMode || follows_every_step(p_.RunSpeed)) follow_cell(p_, p_.machine.P);
    if (p_.StepMode) {
      for (WaitAnswer a; (a = wait_for_step(p_)) != WaitAnswer::kGoOn;) {
        if (a == WaitAnswer::kStop) return RunEnd::kBrokenOff;
        step_back(show_step_help);
      }
    } else {
      while (pacer_.key_before_next())
        if (take_run_key()) return RunEnd::kBrokenOff;
    }
    follow_history();
    return std::nullopt;
  }

  // Right before the next instruction. Only a run that looks after every instruction can be
  // stepped back: a full-speed run keeps no history (a pause there has nothing to step back
  // to), so it costs nothing; a step it carries out unrecorded makes what went before
  // unreachable.
  void follow_history() {
    if (pacer_.every_instruction())
      history_.record(p_.machine, p_.display.output);
    else if (!history_.empty())
      history_.clear();
  }

  // Backspace in a wait: the last instruction carried out taken back, with what the screen
  // shows of it, and the wait's help line shown by `show` again (an IND had cleared it); a beep
  // when nothing is left to take back.
  void step_back(void (*show)(Program&)) {
    if (history_.empty()) {
      beep(p_);
      return;
    }
    p_.console.settle();
    const int cell = history_.undo(p_.machine, p_.display.output);
    if (cell >= 0) refresh_cell(p_, cell);
    draw_register_a_value(p_);
    draw_register_p_value(p_);
    draw_output_screen(p_);
    show_marker(p_, previous_marker_, ':');
    show_marker(p_, p_.machine.P, '>');
    previous_marker_ = p_.machine.P;
    follow_cell(p_, p_.machine.P);
    show(p_);
  }

  void finish() {
    p_.console.settle();
    stop_following(p_);
    clear_help_line(p_);
    set_colours(p_, p_.colours.PanelColours);
    show_marker(p_, previous_marker_, ':');
    set_base_colours(p_, p_.colours.BaseColours);
  }

  // What the last owed instruction drew besides P and the markers.
  enum class Last : std::uint8_t { kNothing, kA, kCell, kOutput };

  Program& p_;
  const std::string_view title_;
  RunPacer pacer_{p_};
  const StopMarks stop_marks_{p_.StepMode ? StopMarks() : StopMarks(p_)};
  StepHistory history_;
  const bool every_instruction_;
  int io_cell_ = 0;       // the cell of the IND being carried out
  bool drawn_ = false;    // the step's input or output has drawn it
  int previous_marker_ = -1;  // the cell beside which '>' stands (once settled), -1 for none
  // Owed drawing.
  CellSet owed_cells_;    // cells written
  bool owed_a_ = false;   // A changed
  OwedOutput owed_output_;  // UD values
  CellSet left_markers_;  // places '>' stood on and left
  int last_left_ = -1;    // the place the last owed instruction's '>' left
  Last last_ = Last::kNothing;
  int last_cell_ = 0;     // the cell the last owed instruction wrote (Last::kCell)
};

}  // namespace

void run_program(Program& p, RunDrawing drawing) { Engine(p, drawing).run(); }
void run_program(Program& p) { run_program(p, RunDrawing::kWhenSeen); }

}  // namespace breko
