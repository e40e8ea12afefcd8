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
#include "platform/text_file.h"

namespace breko {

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
  // Opens a file by its host name as a shell passes it, relative to the current directory: for
  // names no CP865 path can spell. kDosInvalidName where there is no host file tree.
  virtual int open_host_file(std::string_view host_path, std::unique_ptr<TextReader>& reader);
  // Makes the folder `path` (CP865) unless it is there already.
  virtual int make_directory(std::string_view path);
  // True when `a` and `b` name one existing file, however they are spelt (another case, a
  // link, another directory path): the file itself, not its name, tells.
  virtual bool same_file(std::string_view a, std::string_view b);
};

// The host's own file tree. On POSIX the whole tree is drive C: (C:\ is "/"), "/" is a
// separator as well as "\", and a name that does not exist as typed is looked up again
// ignoring case. Searches list entries in dos::listing_order, with "." and ".." first below
// the root. Host names that cannot be written in CP865 or cannot be typed as one component
// (dos::is_plain_name) are left out of listings. Only regular files are opened or created. A
// new version is written to a temporary file in the same directory and renamed over the old
// one, which keeps its permissions; a read-only file is not replaced, and a link stays a link
// to the replaced file (or to the file made where it points, when there was none yet). Where
// the directory takes no temporary but the file itself may be written, and where the file has
// more than one name (a hard link), the new version is written over it at the close instead,
// once the room for it is sure: a full disk leaves the old version whole, and the close
// reports it.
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
  int open_host_file(std::string_view host_path, std::unique_ptr<TextReader>& reader) override;
  int make_directory(std::string_view path) override;
  bool same_file(std::string_view a, std::string_view b) override;

 private:
  // The host path of the existing file `path` names; empty when it names none.
  std::filesystem::path existing_file(std::string_view path);

  // Host names of the components below "/" (UTF-8), the current directory.
  std::vector<std::string> current_;
};

// Removes the temporary of a save under way, if any: for a signal that ends the program in the
// middle of one. Safe in a signal handler.
void remove_unfinished_temporary() noexcept;

}  // namespace breko
