/*
 * Checks the arithmetic, the decoding of words and the single step of the machine. A word is code
 * * 256 + operand; execute_step runs the one at P, changes A, P and the cells, and returns the
 * code, the operand and an effect for the caller to act on. The instruction table puts each code
 * in cell 0 with operand 10, and the remaining tests cover words outside the instruction set and
 * the movement of P.
 */
#include "core/machine_core.h"

#include <gtest/gtest.h>

namespace breko {
namespace {

TEST(Wrap16, MapsIntoSixteenBitsSigned) {
  EXPECT_EQ(wrap16(32768), -32768);
  EXPECT_EQ(wrap16(-32769), 32767);
  // 90000 - 65536 = 24464; results are brought back by whole multiples of 65536, not clamped.
  EXPECT_EQ(wrap16(90000), 24464);
  EXPECT_EQ(wrap16(-90000), -24464);
  EXPECT_EQ(wrap16(-1), -1);
}

TEST(DecodeWord, TruncatesTowardZeroWithAbsoluteOperand) {
  EXPECT_EQ(decode_word(522), (DecodedWord{2, 10}));
  EXPECT_EQ(decode_word(3327), (DecodedWord{12, 255}));
  EXPECT_EQ(decode_word(-1), (DecodedWord{0, 1}));
  // -300 / 256 truncates to -1 with remainder -44, whose sign is dropped. Shifting and masking
  // would give -2 and 212 instead.
  EXPECT_EQ(decode_word(-300), (DecodedWord{-1, 44}));
  EXPECT_EQ(decode_word(-32768), (DecodedWord{-128, 0}));
  EXPECT_EQ(instruction_word(opcode::kHent, 10), 522);
}

// One instruction at address 0 with operand cell 10; the state before and after.
struct StepCase {
  const char* name;
  int code;
  std::int32_t a_before, cell_before;
  std::int32_t a_after, cell_after;
  // 10 when a jump is taken, otherwise 1, the address after the instruction.
  int p_after;
  Effect effect;
};

class InstructionTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(InstructionTable, EffectOnTheMachine) {
  const StepCase& c = GetParam();
  MachineState m;
  m.cells[0] = instruction_word(c.code, 10);
  m.cells[10] = c.cell_before;
  m.A = c.a_before;
  // Taken after the set-up, so that it differs from the later state by the step alone.
  const MachineState before = m;
  const StepResult r = execute_step(m);
  EXPECT_EQ(r, (StepResult{c.code, 10, c.effect}));
  EXPECT_EQ(m.A, c.a_after);
  EXPECT_EQ(m.cells[10], c.cell_after);
  EXPECT_EQ(m.P, c.p_after);
  // A, P and cell 10 have been checked above; setting them back lets one comparison cover the rest
  // of the machine.
  MachineState rest = m;
  rest.A = before.A;
  rest.P = before.P;
  rest.cells[10] = before.cells[10];
  EXPECT_EQ(rest, before) << "nothing else changes";
}

// The overflow rows follow wrap16: 300 * 300 = 90000 gives 24464, and -32768 / -1 = 32768 gives
// -32768 again. Division by zero keeps A, but P has already moved on. Ind and Ud change no cell:
// the step only reports the effect, and the caller moves the number.
INSTANTIATE_TEST_SUITE_P(
    AllInstructions, InstructionTable,
    ::testing::Values(
        StepCase{"Tom", 0, 5, 7, 5, 7, 1, Effect::kNothing},
        StepCase{"Stop", 1, 5, 7, 5, 7, 1, Effect::kStop},
        StepCase{"Hent", 2, 5, -7, -7, -7, 1, Effect::kRegisterA},
        StepCase{"HentNeverWritten", 2, 5, 0, 0, 0, 1, Effect::kRegisterA},
        StepCase{"Gem", 3, -9, 7, -9, -9, 1, Effect::kCellWritten},
        StepCase{"Add", 4, 5, 7, 12, 7, 1, Effect::kRegisterA},
        StepCase{"AddOverflow", 4, 32767, 1, -32768, 1, 1, Effect::kRegisterA},
        StepCase{"Sub", 5, 5, 7, -2, 7, 1, Effect::kRegisterA},
        StepCase{"SubOverflow", 5, -32768, 1, 32767, 1, 1, Effect::kRegisterA},
        StepCase{"Mult", 6, 300, 300, 24464, 300, 1, Effect::kRegisterA},
        StepCase{"MultNegative", 6, -300, 300, -24464, 300, 1, Effect::kRegisterA},
        StepCase{"DivTruncates", 7, -7, 2, -3, 2, 1, Effect::kRegisterA},
        StepCase{"DivOverflow", 7, -32768, -1, -32768, -1, 1, Effect::kRegisterA},
        StepCase{"DivByZero", 7, 99, 0, 99, 0, 1, Effect::kDivisionByZero},
        StepCase{"Ind", 8, 5, 7, 5, 7, 1, Effect::kInput},
        StepCase{"Ud", 9, 5, 7, 5, 7, 1, Effect::kOutput},
        StepCase{"Hop", 10, 5, 7, 5, 7, 10, Effect::kJump},
        StepCase{"HnulTaken", 11, 0, 7, 0, 7, 10, Effect::kJump},
        StepCase{"HnulNotTaken", 11, 1, 7, 1, 7, 1, Effect::kNothing},
        StepCase{"HnegTaken", 12, -1, 7, -1, 7, 10, Effect::kJump},
        StepCase{"HnegNotTakenOnZero", 12, 0, 7, 0, 7, 1, Effect::kNothing}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST(ExecuteStep, NegativeWordsAndHighCodesDoNothing) {
  // 3328 is 13 * 256, the first word past the highest code, 12. -1 decodes to code 0 with operand
  // 1 and is therefore harmless as well; in each case P still advances.
  for (const std::int32_t word : {-1, -32768, -300, 3328, 32767}) {
    MachineState m;
    m.cells[0] = word;
    m.A = 17;
    const StepResult r = execute_step(m);
    EXPECT_EQ(r.effect, Effect::kNothing) << word;
    EXPECT_EQ(m.A, 17);
    EXPECT_EQ(m.P, 1);
  }
}

TEST(ExecuteStep, AddressTwoFiftyFiveIsFollowedByZero) {
  MachineState m;
  m.P = 255;
  execute_step(m);
  EXPECT_EQ(m.P, 0);
}

TEST(ExecuteStep, JumpToItselfLoopsOnOneCell) {
  MachineState m;
  m.cells[7] = instruction_word(opcode::kHop, 7);
  m.P = 7;
  // Several steps, so that a P creeping forward would show.
  for (int i = 0; i < 3; ++i) execute_step(m);
  EXPECT_EQ(m.P, 7);
}

}  // namespace
}  // namespace breko
