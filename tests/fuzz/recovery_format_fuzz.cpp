// Any bytes as a recovery file found at the start: read without fault, never more than the
// format can hold, and the text read (its stop marks too) comes back the same when it is
// written and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/recovery_format.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = read_recovery_file(bytes);
  if (!read) return 0;
  require(bytes.size() <= kMaxRecoveryFileBytes, "a file larger than the format can hold was read");
  require(begins_as_recovery_file(bytes), "a file that gave a text is not known as one");
  const std::string again = recovery_file_bytes(read->text, read->file_name, read->directory);
  require(again.size() <= kMaxRecoveryFileBytes, "a file written is larger than the format holds");
  const auto back = read_recovery_file(again);
  require(back.has_value(), "a file written cannot be read back");
  require(back->complete, "a file written whole reads as cut short");
  require(same_lines(back->text, read->text), "the text changed on its way back");
  // A name is written as the header can hold it (control codes as "?", cut at its longest):
  // written once, it stays as it is.
  const auto third =
      read_recovery_file(recovery_file_bytes(back->text, back->file_name, back->directory));
  require(third && third->file_name == back->file_name && third->directory == back->directory,
          "a name written once changed when written again");
  for (int i = 0; i <= read->text.last_line(); ++i)
    require(back->text.marked(i) == read->text.marked(i), "a stop mark changed on its way back");
  return 0;
}
