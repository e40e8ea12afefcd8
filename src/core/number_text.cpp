#include "core/number_text.h"

#include <algorithm>

#include "core/machine_core.h"

namespace breko {

NumberReading read_number_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return {InputOutcome::kNotANumber, 0};
  // The field never holds more than six characters; the cap only keeps a longer text from
  // overflowing, and anything that reaches it is far out of range anyway.
  constexpr std::int64_t kCap = 1'000'000'000;
  std::int64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return {InputOutcome::kNotANumber, 0};
    value = std::min(value * 10 + (ch - '0'), kCap);
  }
  if (negative) value = -value;
  const bool in_range = value >= -32768 && value <= 32767;
  return {in_range ? InputOutcome::kAccepted : InputOutcome::kOutOfRange,
          static_cast<std::int32_t>(value)};
}

std::int32_t stored_value(const NumberReading& reading) {
  switch (reading.outcome) {
    case InputOutcome::kAccepted:
      return reading.value;
    case InputOutcome::kOutOfRange:
      return wrap16(reading.value);
    case InputOutcome::kCancelled:
    case InputOutcome::kNotANumber:
      break;
  }
  return 0;
}

}  // namespace breko
