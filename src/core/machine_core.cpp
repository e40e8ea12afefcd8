/*
 * Carries out one instruction on the machine state: fetch and decode the word at P, advance P,
 * then act by code. Input, output and stopping are only reported as effects, for the caller to
 * perform.
 */
#include "core/machine_core.h"

namespace breko {

StepResult execute_step(MachineState& m) {
  const auto [code, x] = decode_word(m.cells[static_cast<std::size_t>(m.P)]);
  // Advanced before the switch so that a taken jump overwrites it; an instruction in cell 255 is
  // followed by cell 0.
  m.P = static_cast<std::int16_t>(m.P >= 255 ? 0 : m.P + 1);
  // The operand is always 0..255, even for a negative word, so this reference is valid before the
  // code is known.
  std::int32_t& cell = m.cells[static_cast<std::size_t>(x)];
  Effect effect = Effect::kNothing;
  switch (code) {
    case opcode::kStop:
      effect = Effect::kStop;
      break;
    case opcode::kHent:
      m.A = cell;
      effect = Effect::kRegisterA;
      break;
    case opcode::kGem:
      cell = m.A;
      effect = Effect::kCellWritten;
      break;
    case opcode::kAdd:
      m.A = wrap16(m.A + cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kSub:
      m.A = wrap16(m.A - cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kMult:
      m.A = wrap16(m.A * cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kDiv:
      if (cell == 0) {
        effect = Effect::kDivisionByZero;
      } else {
        // -32768 / -1 gives 32768, which wraps to -32768.
        m.A = wrap16(m.A / cell);
        effect = Effect::kRegisterA;
      }
      break;
    case opcode::kInd:
      effect = Effect::kInput;
      break;
    case opcode::kUd:
      effect = Effect::kOutput;
      break;
    case opcode::kHop:
      m.P = static_cast<std::int16_t>(x);
      effect = Effect::kJump;
      break;
    case opcode::kHnul:
    case opcode::kHneg:
      if (code == opcode::kHnul ? m.A == 0 : m.A < 0) {
        m.P = static_cast<std::int16_t>(x);
        effect = Effect::kJump;
      }
      break;
    default:
      break;
  }
  return {code, x, effect};
}

}  // namespace breko
