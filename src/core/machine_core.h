// The simulated machine: 256 cells, the accumulator A and the program counter P, and the effect
// of its thirteen instructions. Pure: nothing here draws or reads keys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace breko {

inline constexpr int kCellCount = 256;

struct MachineState {
  // Each value, and A, always lies in -32768..32767: a 16-bit word sign-extended.
  std::array<std::int32_t, kCellCount> cells{};
  std::int32_t A = 0;
  std::int16_t P = 0;  // 0..255
  bool operator==(const MachineState&) const = default;
};

inline constexpr int HighestCode = 12;
// Entry 13 is not an instruction: the symbolic display shows it for every word that is none.
inline constexpr std::array<std::string_view, 14> Mnemonics = {
    "TOM", "STOP", "HENT", "GEM", "ADD", "SUB", "MULT", "DIV", "IND", "UD", "HOP", "HNUL", "HNEG",
    "****"};

namespace opcode {
inline constexpr int kTom = 0, kStop = 1, kHent = 2, kGem = 3, kAdd = 4, kSub = 5, kMult = 6,
                     kDiv = 7, kInd = 8, kUd = 9, kHop = 10, kHnul = 11, kHneg = 12;
}

// r modulo 65536, mapped into -32768..32767.
constexpr std::int32_t wrap16(std::int32_t r) {
  return (r & 0x8000) == 0 ? (r & 0x7FFF) : (r & 0x7FFF) - 0x8000;
}

struct DecodedWord {
  int code;
  int operand;
  bool operator==(const DecodedWord&) const = default;
};

// code = v div 256 truncated toward zero, operand = |v| mod 256: for v >= 0 the high and the low
// byte of the word.
constexpr DecodedWord decode_word(std::int32_t v) {
  return {v / 256, (v < 0 ? -v : v) % 256};
}

constexpr std::int32_t instruction_word(int code, int operand) { return (code << 8) | (operand & 255); }

// What one instruction did, for the execution engine to draw and to act on.
enum class Effect {
  kNothing,         // TOM, unknown codes, a jump not taken
  kStop,            // STOP
  kRegisterA,       // A changed (HENT, ADD, SUB, MULT, DIV)
  kCellWritten,     // GEM wrote cells[operand]
  kDivisionByZero,  // DIV by a zero cell: A unchanged, the program stops
  kInput,           // IND: the engine reads a number into cells[operand]
  kOutput,          // UD: the engine writes cells[operand] on the output screen
  kJump,            // P := operand (HOP, or HNUL/HNEG taken)
};

// The output line of a division by zero, on the output screen and wherever else a run's output
// goes.
inline constexpr std::string_view kDivisionByZeroLine = "DIV. MED 0";

struct StepResult {
  int code;
  int operand;
  Effect effect;
  bool operator==(const StepResult&) const = default;
};

using Cells = std::array<std::int32_t, kCellCount>;

// Fetches cells[P], advances P (255 wraps to 0), and carries the instruction out, on A and P
// wherever the caller keeps them: a loop that keeps them in locals runs at the bare machine's
// speed (the batch run), and inlined, the caller's switch on the effect merges with this one
// (left to itself the compiler finds it too big to inline).
[[gnu::always_inline]] inline StepResult step_on(Cells& cells, std::int32_t& A, int& P) {
  const auto [code, x] = decode_word(cells[static_cast<std::size_t>(P)]);
  P = P >= 255 ? 0 : P + 1;
  std::int32_t& cell = cells[static_cast<std::size_t>(x)];
  Effect effect = Effect::kNothing;
  switch (code) {
    case opcode::kStop:
      effect = Effect::kStop;
      break;
    case opcode::kHent:
      A = cell;
      effect = Effect::kRegisterA;
      break;
    case opcode::kGem:
      cell = A;
      effect = Effect::kCellWritten;
      break;
    case opcode::kAdd:
      A = wrap16(A + cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kSub:
      A = wrap16(A - cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kMult:
      A = wrap16(A * cell);
      effect = Effect::kRegisterA;
      break;
    case opcode::kDiv:
      if (cell == 0) {
        effect = Effect::kDivisionByZero;
      } else {
        A = wrap16(A / cell);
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
      P = x;
      effect = Effect::kJump;
      break;
    case opcode::kHnul:
    case opcode::kHneg:
      if (code == opcode::kHnul ? A == 0 : A < 0) {
        P = x;
        effect = Effect::kJump;
      }
      break;
    default:
      break;
  }
  return {code, x, effect};
}

// step_on on the machine's own A and P.
[[gnu::always_inline]] inline StepResult execute_step(MachineState& m) {
  int P = m.P;
  const StepResult r = step_on(m.cells, m.A, P);
  m.P = static_cast<std::int16_t>(P);
  return r;
}

}  // namespace breko
