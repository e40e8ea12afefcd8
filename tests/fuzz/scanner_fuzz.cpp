// One source line of any bytes through the scanner and through statement translation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scanner.h"
#include "core/translator.h"
#include "platform/cp865.h"
#include "fuzz/fuzz_support.h"
#include "reliability/program_invariants.h"

namespace breko::fuzz {
namespace {

// The checks run at the moment of each write, so a bad address or value stops the run where it
// happens. Valid addresses are 0 to kCellCount - 1. The counter lets translate() see how many
// cells one line touched.
struct RecordingSink final : CellSink {
  void cell_written(int address, std::int32_t value) override {
    require(address >= 0 && address < kCellCount, "a cell outside memory was written");
    require(testing::in_word_range(value), "a cell was given a value outside -32768..32767");
    ++writes;
  }
  int writes = 0;
};

// Positions count from 1, hence pos - 1 for the index into the source. A source shorter than
// kLineWidth must be filled up with spaces, and one longer is cut there. The comparison of the
// tail is exact, so nothing may follow the " ; ".
void check_prepared(std::string_view source, const ScanLine& line) {
  require(line.ScanPos == 1, "a prepared line does not start at position 1");
  for (int pos = 1; pos <= kLineWidth; ++pos) {
    const auto i = static_cast<std::size_t>(pos - 1);
    const char c = cp865::to_upper(i < source.size() ? source[i] : ' ');
    require(line.at(pos) == c, "the prepared line is not the source line in capitals");
  }
  require(line.view().substr(kLineWidth) == " ; ", "the prepared line does not end in \" ; \"");
}

// Reads tokens as the translator may: until an end or an error, never after one.
void scan(std::string_view source, int known_names) {
  ScanLine line = prepare_line(source);
  check_prepared(source, line);
  SymbolTable symbols;
  AssemblyResult result;
  // With known_names equal to kMaxSymbols the table is full before the scan starts, and the next
  // new name in the source finds no room. The names must differ, or they would share an entry.
  for (int n = 1; n <= known_names; ++n)
    symbols.find_or_add_symbol("S" + std::to_string(n), result);
  require(result.AssemblyStatus == kAssemblyOk, "the symbol table refused a name it had room for");

  // The loop has no end of its own: it leaves at an end or error token. Since each token must move
  // ScanPos on by at least one, a count above kScanLineLength means the scanner is stuck.
  for (int tokens = 0;; ++tokens) {
    require(tokens <= kScanLineLength, "the scanner read more tokens than a line has characters");
    const int from = line.ScanPos;
    const Token t = next_token(line, symbols, result);
    require(result.ErrorColumn >= from && result.ErrorColumn <= kScanLineLength,
            "ErrorColumn is outside the prepared line");
    // One past the last character is allowed, as that is where ScanPos stands when the whole line
    // is used up.
    require(line.ScanPos > from && line.ScanPos <= kScanLineLength + 1,
            "ScanPos did not move on inside the line");
    require((t.kind == TokenKind::kError) == (result.AssemblyStatus != kAssemblyOk),
            "an error token and the error status disagree");
    require(result.AssemblyStatus == kAssemblyOk || !result.ErrorMessage.empty(),
            "an error without a message");
    switch (t.kind) {
      case TokenKind::kInstruction:
        require(t.value >= 0 && t.value <= HighestCode, "an instruction code out of range");
        break;
      case TokenKind::kName:
        require(t.value >= 1 && t.value <= symbols.symbol_count(), "a symbol number out of range");
        require(!symbols.symbol_name(t.value).empty(), "a name without characters");
        break;
      case TokenKind::kNumber:
        require(testing::in_word_range(t.value), "a number outside -32768..32767");
        break;
      case TokenKind::kEquals:
      case TokenKind::kColon:
        break;
      case TokenKind::kEnd:
      case TokenKind::kError:
        return;
    }
  }
}

void translate(std::string_view source) {
  MachineState machine;
  RecordingSink sink;
  Translator translator(machine, sink);
  translator.translate_line(source);
  const AssemblyResult& r = translator.result();
  require(r.AssemblyStatus == kAssemblyOk || r.AssemblyStatus == kAssemblyError,
          "one line gave a status other than 0 or 1");
  // Two truth values are compared, so this fails both for an error without a message and for a
  // message left on a good line.
  require((r.AssemblyStatus == kAssemblyOk) == r.ErrorMessage.empty(),
          "the message and the status disagree");
  require(r.ErrorColumn >= 1 && r.ErrorColumn <= kScanLineLength, "ErrorColumn outside the line");
  require(testing::machine_problem(machine));
  require(machine.A == 0 && machine.P == 0, "translation changed a register");
  const AssemblyState& s = translator.state();
  if (r.AssemblyStatus == kAssemblyOk) {
    // Equality is allowed: code and variables may meet, but not cross.
    require(s.next_code <= s.next_var, "code and variables overlap");
    // One statement places at most one word.
    require(sink.writes <= 1, "one line wrote more than one cell");
  }
  // Called after the checks on the line's result, so nothing it reports can disturb them. A cell
  // it wrote would still pass through the sink's own checks.
  translator.report_undefined();
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no first byte to read, and size - 1 below would wrap round to a huge
  // length.
  if (size == 0) return 0;
  // The first byte fills the symbol table, so that a full one is reached too.
  const int known_names = data[0] % (breko::kMaxSymbols + 1);
  // The source is a view with a length, not a C string, so zero bytes in it are scanned like
  // others.
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  breko::fuzz::scan(source, known_names);
  breko::fuzz::translate(source);
  return 0;
}
