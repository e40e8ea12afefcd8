// Statement translation: turns prepared source lines, one at a time and in order, into words in
// memory, in one pass with back-patching. Instruction words fill memory from address 0 upward,
// variables from 31 downward; when the two meet the variables move once to the top of memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/assembly_result.h"
#include "core/scanner.h"
#include "core/symbol_table.h"
#include "core/machine_core.h"

namespace breko {

// Told of every cell the assembly writes or changes, right after the change, in order; the
// display redraws the cell (refresh_cell).
class CellSink {
 public:
  virtual void cell_written(int address, std::int32_t value) = 0;

 protected:
  ~CellSink() = default;
};

// How far the variable area moves the one time it meets the code: from below 32 to below 256.
inline constexpr int kVariableAreaShift = kCellCount - 32;

struct AssemblyState {
  // While no error is raised, next_code <= next_var: the free cells are next_code..next_var.
  int next_code = 0;
  int next_var = 31;
  bool vars_moved = false;
  std::optional<int> last_written;  // the cell written last, instruction or variable
  // For each address, the symbol that the instruction word there names; -1 for none.
  std::array<std::int16_t, kCellCount> word_refs = [] {
    std::array<std::int16_t, kCellCount> refs{};
    refs.fill(-1);
    return refs;
  }();
  bool operator==(const AssemblyState&) const = default;
};

// One assembly from its first line: an empty symbol table, a fresh AssemblyState, status 0.
// It writes only machine.cells (never A or P) and only the cells its statements place.
class Translator {
 public:
  Translator(MachineState& machine, CellSink& sink) : machine_(machine), sink_(sink) {}

  // Prepares and translates one source line, the text's lines from the first on in order (so
  // the result's ErrorLine counts them). True when the run must stop at once, without its
  // end-of-line steps: a label defined a second time. An error of the line is raised in
  // result(); once the status is not 0 no further line is read and the call returns true.
  bool translate_line(std::string_view source_line);
  // After the last line: names a symbol that was used but never defined. Only while status 0.
  void report_undefined();
  // The pupil stopped the run: status 2, "Assemblering afbrudt", replacing any error.
  void interrupt();

  const AssemblyResult& result() const { return result_; }
  const AssemblyState& state() const { return state_; }
  const SymbolTable& symbols() const { return symbols_; }

 private:
  Token next();
  void instruction_statement(int code, std::string_view misplaced_message);
  // Both return true when the run must stop at once.
  bool name_statement(int n);
  bool label_definition(int n);
  void variable_definition(int n);
  void check_line_end();

  void emit_word(int code, int operand, int sym);
  int place_variable(std::int32_t v);
  void back_patch(int n, int v);
  // The cell at t has just taken the last free cell. True when the variable area moved.
  bool make_room(int t);
  std::int32_t& cell(int address) { return machine_.cells[static_cast<std::size_t>(address)]; }
  FilledBy& filled_by(int address) { return result_.lines.cells[static_cast<std::size_t>(address)]; }
  void write_cell(int address, std::int32_t value);

  MachineState& machine_;
  CellSink& sink_;
  SymbolTable symbols_;
  AssemblyState state_;
  AssemblyResult result_;  // ErrorLine: the line being translated, counted from 0
  ScanLine line_;
  TokenKind last_kind_ = TokenKind::kEnd;  // of the token read last on the current line
  int next_line_ = 0;  // the index of the line translated next
  int line_now_ = 0;   // the index of the line being translated
};

}  // namespace breko
