#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/cp865.h"
#include "platform/write_all.h"

namespace breko {

namespace fs = std::filesystem;

bool FileSystem::same_file(std::string_view a, std::string_view b) { return a == b; }

int FileSystem::find_next(FileSearch& search, DirEntry& found) {
  if (search.next >= search.entries.size()) return kDosNoMoreFiles;
  found = search.entries[search.next++];
  return kDosOk;
}

namespace {

// The DOS number closest to a host error; `otherwise` for errors DOS has no word for.
int dos_error(int host_error, int otherwise) {
  switch (host_error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENXIO:
      return kDosAccessDenied;
    default:
      return otherwise;
  }
}

// The error of a directory that cannot be listed: one that is not there is a missing path.
int listing_error(const std::error_code& ec) {
  const int error = dos_error(ec.value(), kDosGeneralFailure);
  return error == kDosFileNotFound ? kDosPathNotFound : error;
}

fs::path host_path(const std::vector<std::string>& components) {
  fs::path path = "/";
  for (const auto& component : components) path /= component;
  return path;
}

// A host entry as a DOS listing shows it: its CP865 name, or nothing when it cannot be named.
std::optional<std::string> listed_name(const fs::directory_entry& entry) {
  auto name = dos::exact_from_host(entry.path().filename().string());
  if (!name || !dos::is_plain_name(*name)) return std::nullopt;
  return name;
}

std::uint8_t attributes_of(const fs::directory_entry& entry, std::string_view name) {
  std::error_code ec;
  const fs::file_status status = entry.status(ec);  // follows links, as opening does
  std::uint8_t attributes = 0;
  if (fs::is_directory(status))
    attributes |= dos::kDirectory;
  else if (fs::is_regular_file(status))
    attributes |= dos::kArchive;
  else
    attributes |= dos::kSystem;  // devices, pipes, sockets, dangling links: there, never opened
  if (!ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
    attributes |= dos::kReadOnly;
  if (name.front() == '.') attributes |= dos::kHidden;
  return attributes;
}

// The host name of the entry of `directory` that the CP865 component `name` names: the name
// as typed if it exists, else the first in listing order that equals it ignoring case.
int look_up(const fs::path& directory, std::string_view name, std::string& host_name) {
  std::error_code ec;
  const std::string as_typed = cp865::to_utf8(name);
  if (fs::exists(fs::symlink_status(directory / as_typed, ec))) {
    host_name = as_typed;
    return kDosOk;
  }
  fs::directory_iterator it(directory, ec);
  if (ec) return listing_error(ec);
  std::optional<std::pair<std::string, std::string>> best;  // CP865 name, host name
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const auto candidate = listed_name(*it);
    if (candidate && dos::same_name(*candidate, name) &&
        (!best || dos::listing_order(*candidate, best->first)))
      best.emplace(*candidate, it->path().filename().string());
  }
  if (ec) return listing_error(ec);
  if (!best) return kDosFileNotFound;
  host_name = best->second;
  return kDosOk;
}

// A typed path split into the directory it lies in (host components) and its last component
// (CP865, empty when the path ends in a separator or names only a drive or the root).
struct Located {
  std::vector<std::string> directory;
  std::string name;
};

// Walks `components` from `start` (or the root), each one an existing directory.
int walk(std::vector<std::string> start, bool absolute, const std::vector<std::string>& components,
         std::size_t count, std::vector<std::string>& directory) {
  directory = absolute ? std::vector<std::string>{} : std::move(start);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& component = components[i];
    if (component == ".") continue;
    if (component == "..") {
      if (directory.empty()) return kDosPathNotFound;
      directory.pop_back();
      continue;
    }
    if (!dos::is_plain_name(component))
      return dos::has_wild_card(component) ? kDosPathNotFound : kDosInvalidName;
    std::string host_name;
    const int error = look_up(host_path(directory), component, host_name);
    if (error != kDosOk) return error == kDosFileNotFound ? kDosPathNotFound : error;
    directory.push_back(std::move(host_name));
    std::error_code ec;
    if (!fs::is_directory(host_path(directory), ec)) return kDosPathNotFound;
  }
  return kDosOk;
}

int locate(const std::vector<std::string>& current, std::string_view path, Located& located) {
  const dos::TypedPath typed = dos::parse_path(path);
  if (typed.drive != 0 && typed.drive != 'C') return kDosPathNotFound;
  const bool has_name = !typed.components.empty() && !typed.trailing_separator;
  const std::size_t count = typed.components.size() - (has_name ? 1 : 0);
  if (const int error = walk(current, typed.absolute, typed.components, count, located.directory))
    return error;
  located.name = has_name ? typed.components.back() : std::string{};
  return kDosOk;
}

// The check a name to open or create must pass once its directory is found.
int check_file_name(std::string_view name) {
  if (name.empty()) return kDosPathNotFound;
  if (name == "." || name == "..") return kDosAccessDenied;  // a directory, never a file
  return dos::is_plain_name(name) ? kDosOk : kDosInvalidName;
}

class HostTextReader : public TextReader {
 public:
  explicit HostTextReader(int fd) : fd_(fd) {}
  ~HostTextReader() override {
    if (fd_ >= 0) ::close(fd_);
  }
  HostTextReader(const HostTextReader&) = delete;
  HostTextReader& operator=(const HostTextReader&) = delete;

  int read_line(std::string& line, std::size_t max_length) override {
    line.clear();
    end_ = LineEnd::kNone;
    if (fd_ < 0) return kDosInvalidHandle;
    while (fill()) {
      const char c = buffer_[pos_];
      if (c == kCtrlZ) {
        ended_ = true;
        break;
      }
      ++pos_;
      if (c == '\r') {
        if (fill() && buffer_[pos_] == '\n') ++pos_;
        end_ = LineEnd::kCrLf;
        return kDosOk;
      }
      if (c == '\n') {
        end_ = LineEnd::kLf;
        return kDosOk;
      }
      if (line.size() < max_length) line += c;
    }
    if (pending_error_ != kDosOk) {
      ended_ = true;
      return std::exchange(pending_error_, kDosOk);
    }
    return kDosOk;
  }

  LineEnd line_end() const override { return end_; }

  bool at_end() override {
    if (fd_ < 0) return true;
    if (pending_error_ != kDosOk) return false;
    if (!fill()) return pending_error_ == kDosOk;
    if (buffer_[pos_] == kCtrlZ) ended_ = true;
    return ended_;
  }

  bool cut_short() const override { return cut_short_; }

  int close() override {
    if (fd_ < 0) return kDosInvalidHandle;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? kDosOk : kDosGeneralFailure;
  }

 private:
  static constexpr char kCtrlZ = 0x1A;

  // True when a byte is buffered at pos_; false at the end, after a Ctrl-Z, or on a read
  // error (then pending_error_ is set).
  bool fill() {
    if (ended_ || pending_error_ != kDosOk) return false;
    if (pos_ < length_) return true;
    if (total_ >= kMostTextFileBytes) {
      cut_short_ = ended_ = true;
      return false;
    }
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        pending_error_ = kDosReadFault;
        return false;
      }
      if (n == 0) {
        ended_ = true;
        return false;
      }
      pos_ = 0;
      length_ = static_cast<std::size_t>(n);
      total_ += length_;
      return true;
    }
  }

  int fd_;
  std::array<char, 4096> buffer_{};
  std::size_t pos_ = 0, length_ = 0;
  std::size_t total_ = 0;  // bytes read from the file
  bool ended_ = false;
  bool cut_short_ = false;
  int pending_error_ = kDosOk;
  LineEnd end_ = LineEnd::kNone;
};

std::string with_line_end(std::string_view text, LineEnd end) {
  std::string data(text);
  if (end == LineEnd::kCrLf) data += '\r';
  if (end != LineEnd::kNone) data += '\n';
  return data;
}

bool flush_file(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The temporary a save is writing, for a signal that ends the program meanwhile to remove: a
// handler can reach nothing but process-wide storage. Set and cleared by the one writer whose
// temporary it names; empty when no save is under way.
struct UnfinishedTemporary {
  std::array<char, 4096> path{};
  volatile std::sig_atomic_t set = 0;
};
UnfinishedTemporary unfinished;

void note_unfinished(const fs::path& temporary) {
  const std::string& text = temporary.native();
  if (text.size() >= unfinished.path.size()) return;  // too long to note: left as it is
  unfinished.set = 0;
  std::copy(text.begin(), text.end(), unfinished.path.begin());
  unfinished.path[text.size()] = '\0';
  unfinished.set = 1;
}

void forget_unfinished(const fs::path& temporary) {
  if (unfinished.set && temporary.native() == unfinished.path.data()) unfinished.set = 0;
}

// Writes a new version of a file beside it and puts it in the file's place only once it is
// complete: the lines go to a temporary file in the target's directory, and a close that
// follows nothing but successful writes flushes it to the disk and renames it over the target.
// A failed line, flush, close or rename, or a writer dropped unclosed, removes the temporary
// and leaves whatever the target held untouched.
class ReplacingTextWriter : public TextWriter {
 public:
  ReplacingTextWriter(int fd, fs::path temporary, fs::path target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
    note_unfinished(temporary_);
  }
  ~ReplacingTextWriter() override {
    if (fd_ >= 0) {
      ::close(std::exchange(fd_, -1));
      ::unlink(temporary_.c_str());
    }
    forget_unfinished(temporary_);
  }
  ReplacingTextWriter(const ReplacingTextWriter&) = delete;
  ReplacingTextWriter& operator=(const ReplacingTextWriter&) = delete;

  int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) override {
    if (fd_ < 0) return kDosInvalidHandle;
    if (write_all(fd_, with_line_end(text, end))) return kDosOk;
    failed_ = true;
    return kDosWriteFault;
  }

  int close() override {
    if (fd_ < 0) return kDosInvalidHandle;
    bool complete = !failed_ && flush_file(fd_);
    // The descriptor is gone after close whatever it reports; an error there may be a write
    // the host had held back.
    complete = ::close(std::exchange(fd_, -1)) == 0 && complete;
    if (!complete || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
      ::unlink(temporary_.c_str());
      forget_unfinished(temporary_);
      return kDosWriteFault;
    }
    forget_unfinished(temporary_);
    flush_directory(target_.parent_path());
    return kDosOk;
  }

 private:
  // Makes the rename itself last. The new content is already on the disk and in place, so a
  // failure here changes nothing the caller could act on.
  static void flush_directory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    flush_file(fd);
    ::close(fd);
  }

  int fd_;
  fs::path temporary_, target_;
  bool failed_ = false;
};

// Writes a new version over the file itself: for a file the user may write in a directory where
// no temporary can be made, and for a file of more than one name (a hard link), which a new
// file would split. The lines are kept until the close; until then the old content stays, and
// a failed line or a writer dropped unclosed leaves it untouched. The close makes sure of the
// room before an old byte goes: what the new version has beyond the old end is written first,
// and a failure there takes the file back to its old size, as it was. Only then is the rest
// written over the old bytes, which needs no more room, and the file cut to its new size.
class InPlaceTextWriter : public TextWriter {
 public:
  explicit InPlaceTextWriter(int fd) : fd_(fd) {}
  ~InPlaceTextWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  InPlaceTextWriter(const InPlaceTextWriter&) = delete;
  InPlaceTextWriter& operator=(const InPlaceTextWriter&) = delete;

  int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) override {
    if (fd_ < 0) return kDosInvalidHandle;
    data_ += with_line_end(text, end);
    return kDosOk;
  }

  int close() override {
    if (fd_ < 0) return kDosInvalidHandle;
    const int fd = std::exchange(fd_, -1);
    struct stat info {};
    bool complete = ::fstat(fd, &info) == 0;
    const std::size_t old_size = complete ? static_cast<std::size_t>(info.st_size) : 0;
    const std::string_view data = data_;
    if (complete && data.size() > old_size) {
      complete = ::lseek(fd, static_cast<off_t>(old_size), SEEK_SET) >= 0 &&
                 write_all(fd, data.substr(old_size)) && flush_file(fd);
      if (!complete) {
        while (::ftruncate(fd, static_cast<off_t>(old_size)) != 0 && errno == EINTR) {
        }
      }
    }
    complete = complete && ::lseek(fd, 0, SEEK_SET) == 0 &&
               write_all(fd, data.substr(0, std::min(old_size, data.size()))) &&
               ::ftruncate(fd, static_cast<off_t>(data.size())) == 0;
    complete = complete && flush_file(fd);
    complete = ::close(fd) == 0 && complete;
    return complete ? kDosOk : kDosWriteFault;
  }

 private:
  int fd_;
  std::string data_;
};

// Creates a temporary file in `directory`, hidden and with an extension no source-file mask
// matches, so that one left behind by a crash never shows in the file list as a program.
// The name only has to differ from what is there: O_EXCL makes the creation safe.
int create_temporary(const fs::path& directory, fs::path& temporary, int& fd) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 40);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // One step of splitmix64, so that names made in quick succession differ in every digit.
    std::uint64_t bits = (seed += 0x9E3779B97F4A7C15u);
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    bits ^= bits >> 31;
    std::string name = ".breko-";
    for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
    temporary = directory / (name + ".tmp");
    do {
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return kDosOk;
    if (errno != EEXIST) return dos_error(errno, kDosGeneralFailure);
  }
  return kDosAccessDenied;
}

// Opens a regular file only. O_NONBLOCK keeps a named pipe from blocking the open; it has no
// effect on the reads and writes of a regular file.
int open_regular(const fs::path& path, int flags, int& fd) {
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return dos_error(errno, kDosGeneralFailure);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return kDosAccessDenied;
  }
  return kDosOk;
}

// Follows the link `target` (whose lstat is `info`) to what it finally names. A link to a file
// not made yet names the file to make there: `exists` becomes false.
int follow_links(fs::path& target, struct stat& info, bool& exists) {
  constexpr int kMostLinks = 40;  // as the host's own limit on a chain of links
  for (int hops = 0; S_ISLNK(info.st_mode); ++hops) {
    if (hops == kMostLinks) return kDosPathNotFound;
    std::error_code ec;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return kDosAccessDenied;
    target = next.is_absolute() ? next : target.parent_path() / next;
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno != ENOENT) return dos_error(errno, kDosAccessDenied);
      exists = false;
      return kDosOk;
    }
  }
  return kDosOk;
}

int open_in_place(const fs::path& target, std::unique_ptr<TextWriter>& writer) {
  int fd = -1;
  if (const int open_error = open_regular(target, O_WRONLY, fd)) return open_error;
  writer = std::make_unique<InPlaceTextWriter>(fd);
  return kDosOk;
}

std::vector<std::string> components_of(const fs::path& absolute) {
  std::vector<std::string> components;
  for (const auto& part : absolute.lexically_normal().relative_path())
    if (!part.empty() && part != "." && part != "..") components.push_back(part.string());
  return components;
}

fs::path process_directory() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path("/") : cwd;  // a vanished directory leaves the root to start from
}

}  // namespace

void remove_unfinished_temporary() noexcept {
  if (!unfinished.set) return;
  unfinished.set = 0;
  ::unlink(unfinished.path.data());
}

HostFileSystem::HostFileSystem() : HostFileSystem(process_directory()) {}

HostFileSystem::HostFileSystem(const fs::path& start) {
  std::error_code ec;
  const fs::path absolute = start.is_absolute() ? start : fs::absolute(start, ec);
  current_ = components_of(ec ? fs::path("/") : absolute);
}

std::string HostFileSystem::current_directory() {
  return dos::directory_text(current_);
}

int HostFileSystem::change_directory(const std::string& path) {
  const dos::TypedPath typed = dos::parse_path(path);
  if (typed.drive != 0 && typed.drive != 'C') return kDosInvalidDrive;
  if (!typed.absolute && typed.components.empty()) return kDosOk;  // "" or "C:"
  std::vector<std::string> directory;
  if (const int error =
          walk(current_, typed.absolute, typed.components, typed.components.size(), directory))
    return error;
  std::error_code ec;
  const fs::path host = host_path(directory);
  if (!fs::is_directory(host, ec)) return kDosPathNotFound;
  if (::access(host.c_str(), X_OK) != 0) return dos_error(errno, kDosAccessDenied);
  current_ = std::move(directory);
  return kDosOk;
}

int HostFileSystem::find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                               DirEntry& found) {
  search = FileSearch{};
  Located located;
  if (const int error = locate(current_, mask, located)) return error;
  if (located.name.empty()) return kDosNoMoreFiles;

  std::vector<DirEntry> entries;
  const auto offer = [&](std::string name, std::uint8_t entry_attributes) {
    if (dos::attributes_admitted(entry_attributes, attributes) &&
        dos::mask_matches(located.name, name))
      entries.push_back({std::move(name), entry_attributes});
  };
  if (!located.directory.empty()) {
    offer(".", dos::kDirectory);
    offer("..", dos::kDirectory);
  }
  std::error_code ec;
  fs::directory_iterator it(host_path(located.directory), ec);
  if (ec) return listing_error(ec);
  for (; it != fs::directory_iterator(); it.increment(ec))
    if (auto name = listed_name(*it)) offer(*name, attributes_of(*it, *name));
  if (ec) return listing_error(ec);

  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    return dos::listing_order(a.name, b.name);
  });
  search.entries = std::move(entries);
  return find_next(search, found);
}

int HostFileSystem::open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) {
  reader.reset();
  Located located;
  if (const int error = locate(current_, path, located)) return error;
  if (const int error = check_file_name(located.name)) return error;
  std::string host_name;
  if (const int error = look_up(host_path(located.directory), located.name, host_name))
    return error;
  int fd = -1;
  if (const int error = open_regular(host_path(located.directory) / host_name, O_RDONLY, fd))
    return error;
  reader = std::make_unique<HostTextReader>(fd);
  return kDosOk;
}

int FileSystem::open_host_file(std::string_view, std::unique_ptr<TextReader>& reader) {
  reader.reset();
  return kDosInvalidName;
}

int HostFileSystem::open_host_file(std::string_view host_name,
                                   std::unique_ptr<TextReader>& reader) {
  reader.reset();
  const fs::path given{std::string(host_name)};
  int fd = -1;
  const fs::path path = given.is_absolute() ? given : host_path(current_) / given;
  if (::access(path.c_str(), F_OK) != 0) return kDosFileNotFound;
  if (const int error = open_regular(path, O_RDONLY, fd)) return error;
  reader = std::make_unique<HostTextReader>(fd);
  return kDosOk;
}

int FileSystem::make_directory(std::string_view) { return kDosAccessDenied; }

int HostFileSystem::make_directory(std::string_view path) {
  Located located;
  if (const int error = locate(current_, path, located)) return error;
  if (const int error = check_file_name(located.name)) return error;
  std::string host_name;
  if (look_up(host_path(located.directory), located.name, host_name) != kDosOk)
    host_name = cp865::to_utf8(located.name);
  std::error_code ec;
  const fs::path target = host_path(located.directory) / host_name;
  fs::create_directory(target, ec);
  if (ec) return dos_error(ec.value(), kDosAccessDenied);
  return fs::is_directory(target, ec) ? kDosOk : kDosAccessDenied;
}

fs::path HostFileSystem::existing_file(std::string_view path) {
  Located located;
  if (locate(current_, path, located) != kDosOk || check_file_name(located.name) != kDosOk)
    return {};
  std::string host_name;
  if (look_up(host_path(located.directory), located.name, host_name) != kDosOk) return {};
  return host_path(located.directory) / host_name;
}

bool HostFileSystem::same_file(std::string_view a, std::string_view b) {
  const fs::path first = existing_file(a), second = existing_file(b);
  struct stat one {}, other {};
  return !first.empty() && !second.empty() && ::stat(first.c_str(), &one) == 0 &&
         ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

int HostFileSystem::create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) {
  writer.reset();
  Located located;
  if (const int error = locate(current_, path, located)) return error;
  if (const int error = check_file_name(located.name)) return error;
  // An existing file that differs only in case is the one replaced, as on DOS.
  std::string host_name;
  const int error = look_up(host_path(located.directory), located.name, host_name);
  if (error == kDosFileNotFound)
    host_name = cp865::to_utf8(located.name);
  else if (error != kDosOk)
    return error;
  fs::path target = host_path(located.directory) / host_name;

  struct stat old {};
  bool exists = ::lstat(target.c_str(), &old) == 0;
  // A link is kept: the file it leads to is the one replaced, or made.
  if (exists)
    if (const int link_error = follow_links(target, old, exists)) return link_error;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return kDosAccessDenied;
    // A file the user may not write stays as it is, although its directory would let a
    // rename replace it.
    if (::access(target.c_str(), W_OK) != 0) return dos_error(errno, kDosAccessDenied);
    // Another name of the file sees the new version too.
    if (old.st_nlink > 1) return open_in_place(target, writer);
  }
  fs::path temporary;
  int fd = -1;
  if (const int create_error = create_temporary(target.parent_path(), temporary, fd)) {
    // A directory that takes no new file can still hold a file the user may write: that one
    // is written in place.
    if (!exists || create_error != kDosAccessDenied) return create_error;
    return open_in_place(target, writer);
  }
  if (exists) {
    // The new version keeps the old one's permissions, and its owner and group where the host
    // allows that. A change of owner clears the set-id bits, so the mode comes after it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not the user's to give away: the new version is the user's.
    }
    ::fchmod(fd, old.st_mode & 07777);
  }
  writer = std::make_unique<ReplacingTextWriter>(fd, std::move(temporary), std::move(target));
  return kDosOk;
}

}  // namespace breko
