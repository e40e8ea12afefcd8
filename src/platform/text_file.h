// A text file as the program reads and writes it, line by line, and the DOS error numbers its
// operations (and the file system's, file_system.h) report. All a pure core needs of the host's
// files: it is handed an open file and never opens one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace breko {

// DOS error numbers. Only 2 and 3 get texts of their own in the file commands; any other
// number is some other failure.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidHandle = 6;
inline constexpr int kDosInvalidDrive = 15;
inline constexpr int kDosNoMoreFiles = 18;
inline constexpr int kDosWriteFault = 29;
inline constexpr int kDosReadFault = 30;
inline constexpr int kDosGeneralFailure = 31;
// A name no file can have (control codes, a wild card where one file is meant, a stray ":").
inline constexpr int kDosInvalidName = 123;

// How a line of a text file ends. CR LF is the program's own; a CR alone reads as one.
enum class LineEnd : std::uint8_t {
  kCrLf,
  kLf,    // a lone LF
  kNone,  // the end of the file (or a Ctrl-Z) came first
};

// How much of a text file is read at most: many times the largest text the program holds
// (201 lines of 22 characters, in UTF-8 too), and lines longer than it would show are cut
// anyway.
inline constexpr std::size_t kMostTextFileBytes = 1 << 20;

// A text file open for reading. Lines end at CR with an optional LF after it, or at a lone
// LF; a Ctrl-Z (1Ah) ends the file.
class TextReader {
 public:
  virtual ~TextReader() = default;
  // Reads the next line without its line end into `line`, keeping at most `max_length`
  // bytes and skipping the rest of a longer line. At the end of the file the line is empty
  // and the result 0. After a read error the file counts as ended.
  virtual int read_line(std::string& line, std::size_t max_length) = 0;
  // How the line last read ended; kNone before the first read and after a failed one.
  virtual LineEnd line_end() const = 0;
  // True when no line is left: the end of the data or a Ctrl-Z comes next. A read error met
  // while looking ahead is reported by the next read_line instead.
  virtual bool at_end() = 0;
  // True when the reader stopped before the end of a file larger than any text: it counts as
  // ended after kMostTextFileBytes, however long it is or keeps growing.
  virtual bool cut_short() const { return false; }
  virtual int close() = 0;
};

// A text file created for writing. Each line is handed to the host as it is written, so its
// result tells whether the line reached the file. What the file held before is replaced only
// by a close that succeeds after every line did; until then, and for good when a line or the
// close fails or the writer is dropped unclosed, the old content (or the absence of a file)
// stays as it was. (One exception: a file written in place, see HostFileSystem, may be left
// part-written by a close that fails for want of anything but room: an I/O error of the disk.)
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  // Writes `text` and the line end (kNone writes none).
  virtual int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) = 0;
  // Finishes the file: an error when it could not be completed, including when an earlier
  // line failed.
  virtual int close() = 0;
};

}  // namespace breko
