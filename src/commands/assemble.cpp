#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/assembly_run.h"
#include "commands/assembly.h"
#include "screen/editor_column.h"
#include "screen/help_boxes.h"
#include "screen/key_readers.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr std::string_view kStepPauseHelp =
    "MELLEMRUM: fortsæt med næste linie                           ESC: stop assembler"_cp;
constexpr std::string_view kFastPauseHelp =
    "MELLEMRUM: genoptag assemblering     ESC: stop assemblering";

// The memory window follows the assembly: every cell is redrawn as soon as it is written.
class MemoryWindowSink final : public CellSink {
 public:
  explicit MemoryWindowSink(Program& p) : p_(p) {}
  void cell_written(int address, std::int32_t) override { refresh_cell(p_, address); }

 private:
  Program& p_;
};

// "<" beside the source line just assembled and ">" in place of the ":" of the cell written
// last; each only while its line or cell is on the screen (the pause keeps the line there).
// Off puts back what the marker hid.
void show_step_markers(Program& p, const AssemblyRun& run, bool on) {
  const int first = p.view.first_line;
  const int line = run.line();
  if (line >= first && line <= first + 15) {
    p.console.console_goto(23, line - first + 6);
    p.console.console_write_glyphs(on ? "<" : line_mark(p, line));
  }

  const std::optional<int> written = run.last_written();
  if (!written) return;
  const std::optional<MemoryPlace> place = memory_place(p.display, *written);
  if (!place) return;
  set_colours(p, p.colours.PanelColours);
  write_at(p, place->marker_column, place->row, on ? ">" : ":");
  restore_colours(p);
}

// Reads keys until a blank (go on) or ESC (stop). An extended key is taken whole, scrolling the
// memory window on its scroll keys; its second code is never read as a blank or ESC. on_f1
// runs after F1 has been passed to the instruction help box.
template <typename OnF1>
void wait_blank_or_escape(Program& p, AssemblyRun& run, OnF1 on_f1) {
  for (;;) {
    p.LastKey = p.console.console_read_key();
    if (p.LastKey == key::kExtended) {
      if (read_extended_key(p) == scan::kF1) on_f1();
      continue;
    }
    if (p.LastKey == key::kEsc) {
      run.interrupt();
      return;
    }
    if (p.LastKey == key::kSpace) return;
  }
}

void step_pause(Program& p, AssemblyRun& run) {
  // The line being assembled is seen beside the cell it fills.
  bring_line_into_view(p, run.line());
  show_step_markers(p, run, true);
  show_help_line(p, kStepPauseHelp);
  wait_blank_or_escape(p, run, [&] {
    toggle_instruction_help(p);
    show_step_markers(p, run, true);
  });
  show_step_markers(p, run, false);
  clear_help_line(p);
}

// Between lines of a fast run: a blank pauses until blank or ESC, ESC stops; any other key is
// dropped (a TAB has switched the display mode inside read_key).
void key_check(Program& p, AssemblyRun& run) {
  if (!p.console.console_key_pressed()) return;
  p.LastKey = read_key(p);
  if (p.LastKey == key::kExtended) {
    p.console.console_read_key();  // the second code belongs to the dropped key
  } else if (p.LastKey == key::kSpace) {
    show_help_line(p, kFastPauseHelp);
    wait_blank_or_escape(p, run, [] {});
  } else if (p.LastKey == key::kEsc) {
    run.interrupt();
  }
  clear_help_line(p);
}

}  // namespace

void assemble(Program& p) {
  p.assembly.AssemblyStatus = kAssemblyOk;
  MemoryWindowSink sink(p);
  AssemblyRun run(p.text, p.machine, sink);
  while (!run.finished()) {
    run.translate_line();
    if (run.finished()) break;
    if (p.StepMode)
      step_pause(p, run);
    else
      key_check(p, run);
    run.end_line();
  }
  AssemblyResult r = run.result();
  // After a run without error the message of an earlier run stays.
  if (r.AssemblyStatus == kAssemblyOk) {
    r.ErrorMessage = std::move(p.assembly.ErrorMessage);
    p.AssembledText = p.text;
  }
  p.assembly = std::move(r);
}

}  // namespace breko
