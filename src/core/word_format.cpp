#include "core/word_format.h"

#include <string_view>

#include "core/machine_core.h"

namespace breko {

namespace {
constexpr std::size_t kMnemonicColumn = 2;
constexpr std::size_t kOperandColumn = 7;
constexpr std::size_t kOperandWidth = 3;
constexpr std::size_t kNoInstruction = Mnemonics.size() - 1;  // "****"
}  // namespace

std::string format_symbolic(std::int32_t v, std::int32_t operand_mask) {
  // Twelve characters fit the string's own small buffer, so a run that redraws cells with
  // this allocates nothing.
  std::string field(static_cast<std::size_t>(kWordFieldWidth), ' ');
  // Shifted as unsigned, a negative word gets a code far above HighestCode.
  std::size_t code = static_cast<std::uint32_t>(v) >> 8;
  if (code > static_cast<std::size_t>(HighestCode)) code = kNoInstruction;
  const std::string_view mnemonic = Mnemonics[code];
  field.replace(kMnemonicColumn, mnemonic.size(), mnemonic);
  std::string operand = std::to_string(v & operand_mask);
  if (operand.size() < kOperandWidth) operand.insert(0, kOperandWidth - operand.size(), ' ');
  field.replace(kOperandColumn, operand.size(), operand);
  field.resize(static_cast<std::size_t>(kWordFieldWidth), ' ');
  return field;
}

}  // namespace breko
