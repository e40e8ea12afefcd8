// A whole source text of any bytes through the assembly run, the interactive driver and the
// batch one side by side.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/assembly_run.h"
#include "fuzz/fuzz_support.h"
#include "reliability/program_invariants.h"

namespace breko::fuzz {
namespace {

struct CheckingSink final : CellSink {
  void cell_written(int address, std::int32_t value) override {
    require(address >= 0 && address < kCellCount, "a cell outside memory was written");
    require(testing::in_word_range(value), "a cell was given a value outside -32768..32767");
  }
};

// Lines end at LF; a text has at most 201 of them, each cut to 22 characters when it is set.
SourceText text_of(std::string_view bytes) {
  SourceText text;
  for (int line = 0;; ++line) {
    const std::size_t end = bytes.find('\n');
    text.set_line_text(line, bytes.substr(0, end));
    if (end == std::string_view::npos || line == kLastLineIndex || !text.insert_line(line + 1))
      break;
    bytes.remove_prefix(end + 1);
  }
  require(testing::source_text_problem(text));
  return text;
}

// Whatever the memory held before: every cell a different value in range.
MachineState used_machine() {
  MachineState m;
  for (int i = 0; i < kCellCount; ++i)
    m.cells[static_cast<std::size_t>(i)] = wrap16(i * 40503 + 12345);
  m.A = -7;
  m.P = 77;
  return m;
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  if (size == 0) return 0;
  // The first byte picks the line after which the pupil presses ESC; 255 never.
  const int interrupt_at = data[0] == 255 ? -1 : data[0];
  const SourceText text = text_of({reinterpret_cast<const char*>(data + 1), size - 1});

  MachineState interactive = used_machine();
  CheckingSink sink;
  AssemblyRun run(text, interactive, sink);
  for (int steps = 0; !run.finished(); ++steps) {
    require(steps <= text.last_line(), "the run went on past the last line");
    run.translate_line();
    if (run.finished()) break;
    if (run.line() == interrupt_at) run.interrupt();
    run.end_line();
  }
  const AssemblyResult r = run.result();
  require(r.AssemblyStatus >= kAssemblyOk && r.AssemblyStatus <= kAssemblyStopped,
          "a status other than 0, 1 or 2");
  require((r.AssemblyStatus == kAssemblyOk) == r.ErrorMessage.empty(),
          "the message and the status disagree");
  require(r.ErrorLine >= 0 && r.ErrorLine <= text.last_line(), "ErrorLine is not a line");
  require(r.ErrorColumn >= 1 && r.ErrorColumn <= kScanLineLength, "ErrorColumn outside the line");
  require(r.AssemblyStatus != kAssemblyStopped || r.ErrorLine == interrupt_at,
          "the run stopped at another line than the ESC");
  require(testing::machine_problem(interactive));
  require(interactive.A == -7 && interactive.P == 77, "assembly changed a register");

  // The batch driver reads the same text to the same end, and loads a program only whole.
  MachineState batch = used_machine();
  const AssemblyResult b = assemble_text(text, batch);
  // Unless an ESC stopped the interactive run, nothing told the two apart; but a failed batch
  // assembly fills no cell, so its line map stays empty where the interactive one keeps what
  // the lines before the error wrote.
  if (r.AssemblyStatus != kAssemblyStopped) {
    AssemblyResult expected = r;
    if (r.AssemblyStatus != kAssemblyOk) expected.lines = {};
    require(b == expected, "the batch assembly ended differently");
  }
  if (b.AssemblyStatus == kAssemblyOk) {
    if (r.AssemblyStatus == kAssemblyOk)
      require(batch.cells == interactive.cells, "the two drivers assembled different programs");
  } else {
    require(batch == used_machine(), "a failed batch assembly changed the machine");
  }
  return 0;
}
