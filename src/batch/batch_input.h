// Standard input as batch mode reads it: bytes from a source that tells a read error apart from
// the end of the data, and the lines IND takes from them, each held to what the IND field can
// take however long the line is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine_run.h"

namespace breko {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `to`: the count, 0 at the end of the data, -1 on a read error.
  virtual std::ptrdiff_t read(char* to, std::size_t size) = 0;
};

// A host file descriptor, read as it is; an interrupted read is retried.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(char* to, std::size_t size) override;

 private:
  int fd_;
};

// A text held in memory.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  std::ptrdiff_t read(char* to, std::size_t size) override;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// A standard descriptor (0, 1 or 2) that is closed gets /dev/null opened the wrong way round in
// its place: reading or writing it then fails as it should, and no file the program opens
// later can take the number and receive what was meant for the closed stream.
void occupy_closed_standard_descriptors();

// What IND stores for one input line, read as if it were typed into the IND field and Enter
// pressed; nullopt when the line counts as ESC.
std::optional<std::int32_t> ind_line_value(std::string_view line);

// Reads lines, ended by LF or by the end of the data, and keeps no more of each than decides
// what IND stores: the blanks before the number are skipped, the field's characters kept, and of
// the rest only whether it holds more than blanks. A line of any length costs no memory.
class IndLineReader {
 public:
  explicit IndLineReader(ByteSource& source) : source_(source) {}
  IndRead read();

 private:
  // The next byte, kEndOfData or kReadError.
  int next();
  bool fill();
  static constexpr int kEndOfData = -1;
  static constexpr int kReadError = -2;

  ByteSource& source_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t pos_ = 0, size_ = 0;
  bool ended_ = false, failed_ = false;
};

// Standard input shared by the programs of one command line: each program reads the same lines
// from the first, so one input file tries every pupil's program alike. The lines are read once,
// when a program first asks for them, and kept (as what IND stores) only for the programs still
// to come.
class SharedInput {
 public:
  SharedInput(ByteSource& source, bool keep_for_later) : reader_(source), keep_(keep_for_later) {}
  // Line n (0-based) as IND takes it. A program asks for lines 0, 1, 2, ... in turn; after the
  // end or an error every later line is that again.
  IndRead line(std::size_t n);

 private:
  IndLineReader reader_;
  bool keep_;
  std::vector<IndRead> kept_;
  std::optional<IndRead> final_;  // the end of the data or a read error, once met
};

}  // namespace breko
