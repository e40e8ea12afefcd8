// The IND number field over any key stream: edit_number alone, or the whole IND input around
// it (TAB, F1, the refusal of other keys, the output line).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "fuzz/fuzz_support.h"
#include "commands/machine_io.h"
#include "core/number_text.h"
#include "reliability/program_invariants.h"

namespace breko::fuzz {
namespace {

constexpr int kFieldColumn = 30;  // after the prompt ">>" of an output line
constexpr std::string_view kStarts = "0123456789+-";

void check_reading(const std::string& text, const NumberReading& r) {
  require(text.size() <= kNumberFieldLength, "the field took more than six characters");
  for (const char c : text)
    require((c >= '0' && c <= '9') || c == '+' || c == '-',
            "the field took a character no number has");
  if (r.outcome == InputOutcome::kCancelled) return;
  require(r == read_number_text(text), "the field's outcome is not what its text reads as");
  if (r.outcome == InputOutcome::kAccepted)
    require(testing::in_word_range(r.value), "an accepted number outside -32768..32767");
}

void field_alone(StartedProgram& program, std::uint8_t selector) {
  Program& p = program.p;
  const int row = 15 + selector % 6;
  const auto first = static_cast<std::uint8_t>(kStarts[selector % kStarts.size()]);
  const std::vector<Cell> before = screen_rows(p.console, 1, kRows);
  std::string text;
  NumberReading r{};
  try {
    r = edit_number(p, kFieldColumn, row, first, text);
  } catch (const KeysExhausted&) {
    require(text.size() <= kNumberFieldLength, "the field took more than six characters");
    return;
  }
  check_reading(text, r);
  // The field's six cells show the text and blanks after it; nothing else changed.
  std::vector<Cell> after = screen_rows(p.console, 1, kRows);
  for (std::size_t k = 0; k < kNumberFieldLength; ++k) {
    const auto i = static_cast<std::size_t>((row - 1) * kColumns + kFieldColumn - 1) + k;
    const char shown = k < text.size() ? text[k] : ' ';
    require(after[i].ch == static_cast<std::uint8_t>(shown), "the field does not show its text");
    after[i] = before[i];
  }
  require(first_difference(before, after, 1));
}

void whole_input(StartedProgram& program, std::uint8_t selector) {
  Program& p = program.p;
  // The output screen as a run may have left it: some lines in use, or all six.
  for (int n = 0; n < selector % 8; ++n) output_value(p, -12345 * n);
  std::int32_t cell = 4711;
  try {
    const bool cancelled = input_number(p, cell);
    require(!cancelled || cell == 0, "a cancelled input stored a number");
  } catch (const KeysExhausted&) {
  }
  require(testing::in_word_range(cell), "IND stored a value outside -32768..32767");
  require(testing::program_problem(p));
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko::fuzz;
  if (size == 0) return 0;
  // The first byte: its top bit picks the whole input over the field alone, the rest where
  // the field stands and the key that started it; the other bytes are keys.
  StartedProgram program;
  script_keys(program.frontend, std::span(data + 1, size - 1));
  if (data[0] & 0x80)
    whole_input(program, data[0] & 0x7F);
  else
    field_alone(program, data[0]);
  return 0;
}
