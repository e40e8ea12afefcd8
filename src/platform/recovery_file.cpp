#include "platform/recovery_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <utility>

#include "platform/file_system.h"
#include "platform/write_all.h"

namespace breko {

namespace fs = std::filesystem;

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};
constexpr std::string_view kPrefix = "breko-";
constexpr std::string_view kExtension = ".recovery";
constexpr std::string_view kAsidePrefix = "kept-";
constexpr std::string_view kLockExtension = ".lock";

// What the writer needs when the program is ended. A signal handler can reach nothing but
// process-wide storage, so this is the one place it lives. The paths are set only while
// `armed` is 0; keep fills the buffer that is not `current` and then makes it current, so a
// handler that interrupts keep still finds whole bytes to write.
struct Ready {
  std::string path;       // the recovery file
  std::string part_path;  // where it is written before it takes its name
  std::string directory;
  std::array<std::vector<char>, 2> buffers;
  std::array<std::size_t, 2> sizes{};
  volatile std::sig_atomic_t current = -1;  // the buffer to write; -1: nothing to write
  volatile std::sig_atomic_t armed = 0;
  std::array<struct sigaction, kEndSignals.size()> previous{};
  std::array<bool, kEndSignals.size()> installed{};
};
Ready ready;

// The set of kEndSignals. Safe in a signal handler.
sigset_t end_signal_set() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndSignals) sigaddset(&set, sig);
  return set;
}

// Makes every missing folder of `path`, each private to the user. Safe in a signal handler.
void make_private_directories(const char* path) noexcept {
  char buffer[4096];
  std::size_t length = 0;
  while (path[length] != '\0' && length + 1 < sizeof buffer) {
    buffer[length] = path[length];
    ++length;
  }
  buffer[length] = '\0';
  for (std::size_t i = 1; i <= length; ++i) {
    if (buffer[i] != '/' && buffer[i] != '\0') continue;
    const char kept = buffer[i];
    buffer[i] = '\0';
    ::mkdir(buffer, 0700);  // one that is there already stays as it is
    buffer[i] = kept;
  }
}

int open_part() {
  int fd;
  do {
    fd = ::open(ready.part_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

extern "C" void write_and_hand_on(int sig) {
  write_recovery_file_now();
  remove_unfinished_temporary();
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    if (kEndSignals[i] == sig) ::sigaction(sig, &ready.previous[i], nullptr);
  // Held back until this handler returns, then taken by the handler put back above.
  ::raise(sig);
}

// The stem "breko-PID-STAMP" of a recovery file's name "breko-PID-STAMP[-N].recovery": the
// program whose lock tells whether it is gone; nothing for any other name.
std::optional<std::string_view> stem_of(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return std::nullopt;
  std::string_view rest = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc{} || pid <= 0 || end == rest.data() + rest.size() || *end != '-')
    return std::nullopt;
  const std::size_t stamp = static_cast<std::size_t>(end - name.data()) + 1;
  const std::size_t stamp_end = name.find('-', stamp);
  return name.substr(0, std::min(stamp_end, name.size() - kExtension.size()));
}

fs::path lock_path(const fs::path& directory, std::string_view stem) {
  return directory / (std::string(stem) + std::string(kLockExtension));
}

// True when the program of `stem` is gone: its lock is free, or it holds none. The host lets a
// lock go as the holder ends, so a program ended but not yet reaped counts as gone.
bool program_gone(const fs::path& directory, std::string_view stem) {
  const int fd = ::open(lock_path(directory, stem).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;
  const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

std::string hex(unsigned long long v) {
  char digits[20];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v, 16);
  return std::string(digits, end);
}

}  // namespace

RecoveryStore& no_recovery() {
  static NoRecovery none;
  return none;
}

fs::path recovery_directory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return fs::path(state) / "breko";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "state" / "breko";
  return {};
}

HostRecoveryStore::HostRecoveryStore() : HostRecoveryStore(recovery_directory()) {}

HostRecoveryStore::HostRecoveryStore(const fs::path& directory) : directory_(directory) {
  if (directory_.empty()) return;
  make_private_directories(directory_.c_str());
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto stamp = static_cast<unsigned long long>(now.tv_sec) * 1'000'000'000ULL +
                     static_cast<unsigned long long>(now.tv_nsec);
  own_stem_ = std::string(kPrefix) + std::to_string(::getpid()) + "-" + hex(stamp);
  own_ = directory_ / (own_stem_ + std::string(kExtension));
  // Locked before it takes its name: a lock file found under its name is held, or stale.
  const fs::path new_lock = directory_ / ("." + own_stem_ + std::string(kLockExtension));
  lock_ = ::open(new_lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_ >= 0 &&
      (::flock(lock_, LOCK_EX) != 0 ||
       ::rename(new_lock.c_str(), lock_path(directory_, own_stem_).c_str()) != 0)) {
    ::close(std::exchange(lock_, -1));
    ::unlink(new_lock.c_str());
  }
  ready.armed = 0;
  ready.current = -1;
  ready.path = own_.string();
  ready.part_path = (directory_ / ("." + own_stem_ + ".part")).string();
  ready.directory = directory_.string();
  ready.armed = 1;
}

HostRecoveryStore::~HostRecoveryStore() {
  if (ready.armed && ready.path == own_.string()) {
    ready.armed = 0;
    ready.current = -1;
  }
  if (lock_ >= 0) {
    ::unlink(lock_path(directory_, own_stem_).c_str());
    ::close(lock_);
  }
}

void HostRecoveryStore::keep(std::string_view bytes) {
  if (bytes.empty() || own_.empty()) {
    ready.current = -1;
    return;
  }
  const int next = ready.current == 0 ? 1 : 0;
  std::vector<char>& buffer = ready.buffers[static_cast<std::size_t>(next)];
  if (buffer.size() < bytes.size()) buffer.resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  ready.sizes[static_cast<std::size_t>(next)] = bytes.size();
  // The bytes are in place before a handler can see them as the ones to write.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ready.current = next;
}

std::vector<std::string> HostRecoveryStore::left_behind() {
  std::vector<std::pair<std::time_t, std::string>> found;
  std::vector<std::string> lock_files;
  std::set<std::string, std::less<>> stems;
  std::error_code ec;
  if (directory_.empty()) return {};
  for (fs::directory_iterator it(directory_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(kLockExtension) && name.starts_with(kPrefix) &&
        !name.starts_with(own_stem_)) {
      lock_files.push_back(name);
      continue;
    }
    const auto stem = stem_of(name);
    if (!stem || *stem == own_stem_) continue;
    stems.emplace(*stem);
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (program_gone(directory_, *stem)) found.emplace_back(info.st_mtime, name);
  }
  remove_stale_locks(lock_files, stems);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> ids;
  for (auto& [when, name] : found) ids.push_back(std::move(name));
  return ids;
}

// A program ended from outside leaves its lock file: the ones that are free and no longer
// speak for a recovery file go. Taken first, a lock can be removed by no one else.
void HostRecoveryStore::remove_stale_locks(const std::vector<std::string>& lock_files,
                                           const std::set<std::string, std::less<>>& stems) {
  for (const std::string& name : lock_files) {
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kLockExtension.size());
    if (stems.contains(stem)) continue;
    const fs::path path = directory_ / name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

std::optional<std::string> HostRecoveryStore::take(const std::string& id) {
  if (directory_.empty() || id.find('/') != std::string::npos) return std::nullopt;
  const fs::path mine =
      directory_ / (own_stem_ + "-" + std::to_string(++takes_) + std::string(kExtension));
  // One rename wins: a file two starts find at once is offered by one of them only.
  if (::rename((directory_ / id).c_str(), mine.c_str()) != 0) return std::nullopt;
  taken_ = mine;
  // No more than a recovery file can hold is read, and one byte to know a larger file by,
  // whatever the size of the file found.
  std::string bytes(kMostRecoveryFileBytes + 1, '\0');
  std::ifstream in(mine, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    set_taken_aside();
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void HostRecoveryStore::drop_taken() {
  if (taken_.empty()) return;
  std::error_code ec;
  fs::remove(std::exchange(taken_, {}), ec);
}

void HostRecoveryStore::set_taken_aside() {
  if (taken_.empty()) return;
  const fs::path taken = std::exchange(taken_, {});
  struct stat info {};
  std::time_t when = std::time(nullptr);
  if (::stat(taken.c_str(), &info) == 0) when = info.st_mtime;
  std::tm local{};
  ::localtime_r(&when, &local);
  char date[32];
  const std::size_t length = std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S-", &local);
  const fs::path aside =
      directory_ / (std::string(kAsidePrefix) + std::string(date, length) + taken.filename().string());
  std::error_code ec;
  fs::rename(taken, aside, ec);
}

void write_recovery_file_now() noexcept {
  if (!ready.armed) return;
  const int c = ready.current;
  if (c < 0) return;
  ready.current = -1;  // once: a second signal finds nothing more to write
  const int saved_errno = errno;
  // Called outside a handler (a frontend that found its display gone), the file is finished
  // before an end signal can end the program: one that comes meanwhile waits.
  const sigset_t end_signals = end_signal_set();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &end_signals, &before);
  int fd = open_part();
  if (fd < 0 && errno == ENOENT) {
    make_private_directories(ready.directory.c_str());  // removed since the start
    fd = open_part();
  }
  if (fd >= 0) {
    // On a full disk the lines written whole are still worth offering: the file is kept.
    write_all(fd, {ready.buffers[static_cast<std::size_t>(c)].data(),
                   ready.sizes[static_cast<std::size_t>(c)]});
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
    // The file takes its name only when written: a start never finds one half-made.
    ::rename(ready.part_path.c_str(), ready.path.c_str());
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved_errno;
}

void install_recovery_signal_handlers() {
  struct sigaction handler {};
  handler.sa_handler = write_and_hand_on;
  handler.sa_mask = end_signal_set();
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    if (ready.installed[i]) continue;
    struct sigaction before {};
    ::sigaction(kEndSignals[i], nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(kEndSignals[i], &handler, &ready.previous[i]);
    ready.installed[i] = true;
  }
  // A signal blocked in the mask the program was started with would never reach the handler:
  // a hang-up would wait for ever, or the program end by other means without its file.
  const sigset_t end_signals = end_signal_set();
  ::sigprocmask(SIG_UNBLOCK, &end_signals, nullptr);
}

}  // namespace breko
