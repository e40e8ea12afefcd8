// What the IND number field makes of the characters typed into it. Pure.
#pragma once

#include <cstdint>
#include <string_view>

namespace breko {

// The field takes at most this many characters.
inline constexpr std::size_t kNumberFieldLength = 6;

enum class InputOutcome { kAccepted, kCancelled, kOutOfRange, kNotANumber };

struct NumberReading {
  InputOutcome outcome;
  std::int32_t value;  // meaningful for kAccepted and kOutOfRange
  bool operator==(const NumberReading&) const = default;
};

// An optional "+" or "-" and then one or more digits, nothing else, is a number; accepted when
// it lies in -32768..32767, else out of range. Anything else is not a number.
NumberReading read_number_text(std::string_view text);

// What IND leaves in its cell after the field: the number, wrapped into -32768..32767 when out
// of range; 0 for a text that is no number and for a cancelled field.
std::int32_t stored_value(const NumberReading& reading);

}  // namespace breko
