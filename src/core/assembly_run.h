// The run over a whole SourceText, line by line, with the rules of when it ends. The interactive
// run drives it one line at a time and pauses or checks the keyboard between translate_line()
// and end_line(); assemble_text() drives it without a screen.
#pragma once

#include <optional>

#include "core/assembly_result.h"
#include "core/translator.h"
#include "core/source_text.h"
#include "core/machine_core.h"

namespace breko {

class AssemblyRun {
 public:
  // text must stay unchanged while the run lasts.
  AssemblyRun(const SourceText& text, MachineState& machine, CellSink& sink)
      : text_(text), translator_(machine, sink) {}

  bool finished() const { return phase_ == Phase::kFinished; }
  // Translates the current line. A label defined a second time finishes the run at once: no
  // pause or key check follows and end_line() does nothing.
  void translate_line();
  // Closes the current line after its pause or key check: the run finishes when the line raised
  // an error or the run was interrupted, and after the last line, once undefined names have been
  // reported; otherwise the next line becomes current.
  void end_line();
  // ESC in the pause or key check of the current line. Ignored at any other time.
  void interrupt();

  // The current line: last_line once every line has been translated. It is the result's
  // ErrorLine but for an undefined name, which is reported where it is first used.
  int line() const { return line_; }
  std::optional<int> last_written() const { return translator_.state().last_written; }
  AssemblyResult result() const;
  const Translator& translator() const { return translator_; }

 private:
  enum class Phase { kLineDue, kLineDone, kFinished };

  const SourceText& text_;
  Translator translator_;
  int line_ = 0;
  Phase phase_ = Phase::kLineDue;
};

// Assembles the whole text with no screen. On success (status 0) machine.cells hold the
// program; on an error machine is left as it was, so no half-assembled program is ever loaded,
// and the result's line map is empty. `state`, when given, receives where the run placed the
// code and the variables, and `symbols`, when given, the names it defined.
AssemblyResult assemble_text(const SourceText& text, MachineState& machine,
                             AssemblyState* state = nullptr, SymbolTable* symbols = nullptr);

}  // namespace breko
