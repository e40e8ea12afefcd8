// Machine words as text, for the memory window and for anything else that lists memory. Pure.
#pragma once

#include <cstdint>
#include <string>

namespace breko {

// The width of a word's field in every display mode.
inline constexpr int kWordFieldWidth = 12;

// The symbolic field of a word, kWordFieldWidth characters: the mnemonic of its high byte from
// the third character ("****" for a negative word or a code above HighestCode), then the word
// AND operand_mask right-aligned in the eighth to tenth.
std::string format_symbolic(std::int32_t v, std::int32_t operand_mask);

}  // namespace breko
