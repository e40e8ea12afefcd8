// A started program on the in-memory console with a machine program in memory, and a record of
// what the screen showed at every key wait of a run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "core/machine_core.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "support/text_helpers.h"

namespace breko::testing {

// Scripts keys that only a blocking read takes: Run, which polls once per instruction, never
// sees them arrive mid-run. (The delay is the frontend's own limit, so a mistake cannot hang.)
inline void at_wait(MemoryFrontend& f, const ScriptKey& k) {
  f.script(after_polls(MemoryFrontend::kPollLimit), k);
}
inline void at_wait(MemoryFrontend& f, std::string_view ascii) {
  for (const char ch : ascii) at_wait(f, code(static_cast<std::uint8_t>(ch)));
}
template <typename... Keys>
void at_waits(MemoryFrontend& f, const Keys&... keys) {
  (at_wait(f, keys), ...);
}

// Run's help line while it runs or is paused: `left` from column 1, the speed from column 30
// and "ESC: stop maskinkodeprogram" from column 54 (all ASCII).
inline std::string run_help(const std::string& left, const std::string& speed) {
  std::string line(80, ' ');
  line.replace(0, left.size(), left);
  line.replace(29, speed.size(), speed);
  line.replace(53, 27, "ESC: stop maskinkodeprogram");
  return line;
}

// A paused Run's help line: the speed from column 30, and at a set speed "BS:bak" from column
// 47 (a full-speed run keeps nothing to step back to).
inline std::string resume_help(const std::string& speed) {
  std::string line = run_help("MELLEMRUM: genoptag run", speed);
  if (speed != "+/-: fuld fart") line.replace(46, 6, "BS:bak");
  return line;
}

// The screen at one key wait.
struct WaitView {
  std::string title;    // row 1, the title in the middle, trimmed
  std::string row3;     // menu bar / end message, trimmed at the right
  std::string status;   // row 4, trimmed at the right
  std::string help;     // row 24, trimmed at the right
  std::string markers;  // the 32 marker columns of the memory window, window order
  MachineState machine;
  int memory_top = 0;
  bool cursor_visible = false;
};

class RunTest : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    frontend.on_wait = [this](const Console&) { waits.push_back(view()); };
  }

  static std::int32_t word(int code, int operand) { return instruction_word(code, operand); }

  // Puts words into memory and shows them, as an assembly would.
  void load(std::initializer_list<std::pair<int, std::int32_t>> words) {
    for (const auto& [n, v] : words) {
      p.machine.cells[static_cast<std::size_t>(n)] = v;
      refresh_cell(p, n);
    }
  }

  // What the main loop does for Run (step = false) and Steprun (step = true).
  void run(bool step) {
    p.StepMode = step;
    p.machine.P = 0;
    draw_register_p(p);
    run_program(p);
    EXPECT_EQ(frontend.keys_left(), 0u) << "the run ended before it had read every key";
  }

  std::string markers() const {
    std::string s;
    for (const int col : {47, 66})
      for (int row = 6; row <= 21; ++row) s += static_cast<char>(console.cell(col, row).ch);
    return s;
  }
  // The marker columns with '>' beside window position `offset` (none for -1).
  static std::string marked(int offset) {
    std::string s(32, ':');
    if (offset >= 0) s[static_cast<std::size_t>(offset)] = '>';
    return s;
  }

  WaitView view() const {
    return {trimmed(row_text(console, 1, 21, 60)), right_trimmed(row_text(console, 3)),
            right_trimmed(row_text(console, 4)),   right_trimmed(row_text(console, 24)),
            markers(),                             p.machine,
            p.display.MemoryTop,                   console.screen().cursor_visible};
  }

  // The 12-cell value field of cell n in the memory window.
  std::string field(int n) const {
    const int offset = n - p.display.MemoryTop;
    const int col = offset < 16 ? 49 : 68;
    return row_text(console, offset % 16 + 6, col, col + 11);
  }
  // Dec mode writes the first 10 of a field's 12 cells.
  std::string dec_field(int n) const { return field(n).substr(0, 10); }
  std::string output_row(int line) const { return row_text(console, 14 + line, 28, 39); }

  std::vector<WaitView> waits;
};

}  // namespace breko::testing
