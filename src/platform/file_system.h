// The file system as the program sees it: DOS conventions (drive letters, "\" paths, wild-card
// searches, attribute bytes, error numbers) over the host's real file tree. Names and paths are
// CP865 text; file contents pass through as bytes, unchanged.
//
// Every operation reports 0 or a DOS error number, and everything goes through the abstract
// classes below, so a test double can fail any step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"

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

// One entry found by a search: its bare name (no directory) and its attribute byte
// (dos::kDirectory and the other bits of dos_path.h).
struct DirEntry {
  std::string name;
  std::uint8_t attributes = 0;
  bool operator==(const DirEntry&) const = default;
};

// What DOS keeps between find-first and find-next: the entries the search found, and which
// one comes next. A search sees the directory as it was at find-first.
struct FileSearch {
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

// How a line of a text file ends. CR LF is the program's own; a CR alone reads as one.
enum class LineEnd : std::uint8_t {
  kCrLf,
  kLf,    // a lone LF
  kNone,  // the end of the file (or a Ctrl-Z) came first
};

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
  virtual int close() = 0;
};

// A text file created for writing. Each line is handed to the host as it is written, so its
// result tells whether the line reached the file. What the file held before is replaced only
// by a close that succeeds after every line did; until then, and for good when a line or the
// close fails or the writer is dropped unclosed, the old content (or the absence of a file)
// stays as it was. (One exception: a file written in place, see HostFileSystem, may be left
// part-written by a close that fails.)
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  // Writes `text` and the line end (kNone writes none).
  virtual int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) = 0;
  // Finishes the file: an error when it could not be completed, including when an earlier
  // line failed.
  virtual int close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The current directory of the current drive, as "C:\DIR\SUB" (CP865 bytes).
  virtual std::string current_directory() = 0;
  // Makes `path` the current directory. A leading drive letter and ":" makes that drive
  // current first (kDosInvalidDrive when there is no such drive); "C:" alone keeps the
  // drive's current directory; an empty path changes nothing.
  virtual int change_directory(const std::string& path) = 0;
  // Starts a search for the entries of one directory whose names match the last component of
  // `mask` (dos::mask_matches) and whose attributes `attributes` admits
  // (dos::attributes_admitted). On success `found` is the first entry. kDosNoMoreFiles when
  // nothing matches; kDosPathNotFound when the directory part names no directory.
  virtual int find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                         DirEntry& found) = 0;
  // The next entry of the search, or kDosNoMoreFiles.
  virtual int find_next(FileSearch& search, DirEntry& found);
  // Opens an existing file for reading; on success `reader` holds it.
  virtual int open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) = 0;
  // Creates a file for writing, or a new version of an existing one (TextWriter says when it
  // takes the old one's place); on success `writer` holds it.
  virtual int create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) = 0;
};

// The host's own file tree. On POSIX the whole tree is drive C: (C:\ is "/"), "/" is a
// separator as well as "\", and a name that does not exist as typed is looked up again
// ignoring case. Searches list entries in dos::listing_order, with "." and ".." first below
// the root. Host names that cannot be written in CP865 or cannot be typed as one component
// (dos::is_plain_name) are left out of listings. Only regular files are opened or created. A
// new version is written to a temporary file in the same directory and renamed over the old
// one, which keeps its permissions; a read-only file is not replaced, and a link stays a link
// to the replaced file (or to the file made where it points, when there was none yet). Where
// the directory takes no temporary but the file itself may be written, the new version is
// written over it at the close instead: a failure there can leave it part-written, and the
// close reports it.
//
// The current directory is this object's own, not the process's: changing it touches no
// process-wide state. It starts as the process's current directory.
class HostFileSystem : public FileSystem {
 public:
  HostFileSystem();
  // Starts in `start`, an absolute host path (made absolute and normalised if it is not).
  explicit HostFileSystem(const std::filesystem::path& start);

  std::string current_directory() override;
  int change_directory(const std::string& path) override;
  int find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                 DirEntry& found) override;
  int open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) override;
  int create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) override;

 private:
  // Host names of the components below "/" (UTF-8), the current directory.
  std::vector<std::string> current_;
};

}  // namespace breko
