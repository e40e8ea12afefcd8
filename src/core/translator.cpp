/*
 * Assembles a program line by line: translate_line looks at the first token and passes the line on
 * as an instruction, a variable or a label, and these place words through emit_word and
 * place_variable. A name met before its definition gets operand 0, which back_patch completes once
 * the address is known. When code and variables meet, make_room moves the variables and corrects
 * the symbols and words that refer to them. The status in result_ is shared by all steps and stops
 * later lines once an error is raised, so report_undefined belongs after the last line.
 */
#include "core/translator.h"

#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {
constexpr std::string_view kAlreadyDefined = "Variabel/label allerede defineret"_cp;
}

bool Translator::translate_line(std::string_view source_line) {
  if (result_.AssemblyStatus != kAssemblyOk) return true;
  line_now_ = next_line_++;
  // Set before the line is scanned, so that an error raised anywhere in it carries the right line.
  result_.ErrorLine = line_now_;
  line_ = prepare_line(source_line);
  const Token t1 = next();
  switch (t1.kind) {
    case TokenKind::kEnd:
    case TokenKind::kError:
      return false;
    case TokenKind::kInstruction:
      instruction_statement(t1.value, R"(Ulovligt ord/tegn efter instruktion)"_cp);
      break;
    case TokenKind::kName:
      // True comes only from a label defined twice, and then the check of the line's end is
      // skipped.
      if (name_statement(t1.value)) return true;
      break;
    case TokenKind::kNumber:
    case TokenKind::kEquals:
    case TokenKind::kColon:
      raise_error(result_, "Syntaksfejl (forkert opbygning)"_cp);
      break;
  }
  check_line_end();
  return false;
}

void Translator::report_undefined() {
  if (result_.AssemblyStatus == kAssemblyOk) symbols_.report_undefined(result_);
}

void Translator::interrupt() {
  result_.AssemblyStatus = kAssemblyStopped;
  result_.ErrorMessage = "Assemblering afbrudt"_cp;
}

Token Translator::next() {
  const Token t = next_token(line_, symbols_, result_);
  last_kind_ = t.kind;
  return t;
}

void Translator::instruction_statement(int code, std::string_view misplaced_message) {
  const Token t = next();
  switch (t.kind) {
    case TokenKind::kName:
      symbols_.note_use(t.value, result_.ErrorLine, result_.ErrorColumn);
      // The symbol's number goes along even when its address is known, because make_room needs it
      // to find the words that name a moved variable.
      emit_word(code, symbols_.is_defined(t.value) ? symbols_.symbol_value(t.value) : 0, t.value);
      break;
    case TokenKind::kNumber:
      emit_word(code, t.value, -1);
      // -1 marks an operand that names no symbol, so neither back_patch nor make_room changes a
      // number the pupil wrote.
      break;
    case TokenKind::kEnd:
      emit_word(code, 0, -1);
      break;
    case TokenKind::kError:
      break;
    case TokenKind::kEquals:
    case TokenKind::kColon:
    case TokenKind::kInstruction:
      raise_error(result_, misplaced_message);
      break;
  }
}

bool Translator::name_statement(int n) {
  const Token t2 = next();
  switch (t2.kind) {
    case TokenKind::kEquals:
      variable_definition(n);
      return false;
    case TokenKind::kColon:
      return label_definition(n);
    case TokenKind::kError:
      return false;
    case TokenKind::kName:
    case TokenKind::kNumber:
    case TokenKind::kInstruction:
    case TokenKind::kEnd:
      raise_error(result_, R"(":" eller "=" forventet)"_cp);
      return false;
  }
  return false;
}

void Translator::variable_definition(int n) {
  const Token t3 = next();
  if (t3.kind == TokenKind::kNumber) {
    if (symbols_.is_defined(n)) {
      raise_error(result_, kAlreadyDefined);
      return;
    }
    // The cell is placed before the symbol is defined, because placing may move the variable area.
    // The address returned already includes the move; had n been defined first, make_room would
    // have had to move it too.
    const int a = place_variable(t3.value);
    symbols_.define_symbol(n, a);
    back_patch(n, a);
  } else if (t3.kind != TokenKind::kError) {
    raise_error(result_, "Konstant forventet efter ="_cp);
  }
}

bool Translator::label_definition(int n) {
  if (symbols_.is_defined(n)) {
    raise_error(result_, kAlreadyDefined);
    return true;
  }
  // The label takes the address of the next instruction word, so a label alone on its line names
  // the instruction on a later one.
  symbols_.define_symbol(n, state_.next_code);
  back_patch(n, state_.next_code);
  const Token t3 = next();
  switch (t3.kind) {
    case TokenKind::kInstruction:
      instruction_statement(t3.value, "Ulovligt tegn efter instruktion"_cp);
      break;
    case TokenKind::kEnd:
    case TokenKind::kError:
      break;
    case TokenKind::kEquals:
      raise_error(result_, R"(Konstanter defineres med "=" alene)"_cp);
      break;
    case TokenKind::kName:
    case TokenKind::kNumber:
    case TokenKind::kColon:
      raise_error(result_, R"(Instruktion eller ";" forventet efter ":")"_cp);
      break;
  }
  return false;
}

// Any message the scanner raises for the extra token gives way to this one.
void Translator::check_line_end() {
  // If the statement has already read the end of the line, no further token is asked for.
  if (result_.AssemblyStatus != kAssemblyOk || last_kind_ == TokenKind::kEnd) return;
  if (next().kind != TokenKind::kEnd) raise_error(result_, "Forkert linieafslutning"_cp);
}

void Translator::write_cell(int address, std::int32_t value) {
  cell(address) = value;
  sink_.cell_written(address, value);
}

void Translator::emit_word(int code, int operand, int sym) {
  const int t = state_.next_code;
  write_cell(t, instruction_word(code, operand));
  filled_by(t) = {static_cast<std::int16_t>(line_now_), false};
  state_.word_refs[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(sym);
  state_.last_written = t;
  state_.next_code = t + 1;
  // The two areas have met. The new word, its symbol and next_code must be in place by now, since
  // make_room goes through words 0..next_code-1 and would otherwise miss this one.
  if (state_.next_var < state_.next_code) make_room(t);
}

int Translator::place_variable(std::int32_t v) {
  const int t = state_.next_var;
  write_cell(t, v);
  filled_by(t) = {static_cast<std::int16_t>(line_now_), true};
  state_.next_var = t - 1;
  int a = t;
  // Taking the last free cell moves the new variable along with the rest: placed at 20, it ends at
  // 20 + kVariableAreaShift. If there is no room left, the error is raised and the address stays
  // t.
  if (state_.next_var < state_.next_code && make_room(t)) a = t + kVariableAreaShift;
  state_.last_written = a;
  return a;
}

// Words that name n were written while n was undefined, with operand 0, so adding v finishes
// them.
void Translator::back_patch(int n, int v) {
  for (int i = 0; i < state_.next_code; ++i)
    if (state_.word_refs[static_cast<std::size_t>(i)] == n) write_cell(i, cell(i) + v);
}

bool Translator::make_room(int t) {
  // The variables can move just once, so a second meeting means that memory is full.
  if (state_.vars_moved) {
    raise_error(result_, "Assemblyprogram for stort"_cp);
    return false;
  }
  state_.vars_moved = true;
  // Moves cells 31 down to next_var + 1, cell 31 going to the last cell of memory. With next_var =
  // 20 that is i = 0..10, eleven cells.
  for (int i = 0; i <= 30 - state_.next_var; ++i) {
    const int from = 31 - i, to = kCellCount - 1 - i;
    cell(to) = cell(from);
    cell(from) = 0;
    filled_by(to) = filled_by(from);
    filled_by(from) = {};
    sink_.cell_written(from, 0);
    sink_.cell_written(to, cell(to));
  }
  // Every variable lies above t; labels lie at or below it and undefined names hold 0.
  symbols_.move_symbols_above(t, kVariableAreaShift);
  // The symbols already have their new addresses, which still lie above t, so the test picks out
  // the words that name a variable and adds the same shift to them.
  for (int i = 0; i < state_.next_code; ++i) {
    const int n = state_.word_refs[static_cast<std::size_t>(i)];
    if (n > 0 && symbols_.symbol_value(n) > t) write_cell(i, cell(i) + kVariableAreaShift);
  }
  state_.next_var += kVariableAreaShift;
  return true;
}

}  // namespace breko
