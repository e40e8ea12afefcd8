/*
 * Takes each line through two phases, translating and then closing it, and ignores a call that
 * comes in the wrong phase. assemble_text alternates the two calls on a copy of the machine until
 * the run finishes.
 */
#include "core/assembly_run.h"

namespace breko {

void AssemblyRun::translate_line() {
  if (phase_ != Phase::kLineDue) return;
  phase_ = translator_.translate_line(text_.line_text(line_)) ? Phase::kFinished
                                                              : Phase::kLineDone;
}

void AssemblyRun::end_line() {
  if (phase_ != Phase::kLineDone) return;
  if (translator_.result().AssemblyStatus != kAssemblyOk) {
    phase_ = Phase::kFinished;
  } else if (line_ == text_.last_line()) {
    // Only now can a name count as undefined, since a later line might still have defined it.
    translator_.report_undefined();
    phase_ = Phase::kFinished;
  } else {
    ++line_;
    phase_ = Phase::kLineDue;
  }
}

void AssemblyRun::interrupt() {
  if (phase_ == Phase::kLineDone) translator_.interrupt();
}

AssemblyResult AssemblyRun::result() const { return translator_.result(); }

namespace {
struct NoDisplay final : CellSink {
  void cell_written(int, std::int32_t) override {}
};
}  // namespace

AssemblyResult assemble_text(const SourceText& text, MachineState& machine,
                             AssemblyState* state, SymbolTable* symbols) {
  MachineState work = machine;
  NoDisplay no_display;
  AssemblyRun run(text, work, no_display);
  while (!run.finished()) {
    run.translate_line();
    run.end_line();
  }
  AssemblyResult r = run.result();
  // Both are handed out after an error too.
  if (state != nullptr) *state = run.translator().state();
  if (symbols != nullptr) *symbols = run.translator().symbols();
  // Only the cells are copied back: the caller's A and P stay even on success.
  if (r.AssemblyStatus == kAssemblyOk)
    machine.cells = work.cells;
  else
    r.lines = {};  // machine holds none of it
  return r;
}

}  // namespace breko
