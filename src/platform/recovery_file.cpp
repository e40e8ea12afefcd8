#include "platform/recovery_file.h"

#include <fcntl.h>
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
#include <iterator>
#include <utility>

#include "platform/write_all.h"

namespace breko {

namespace fs = std::filesystem;

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};
constexpr std::string_view kPrefix = "breko-";
constexpr std::string_view kExtension = ".recovery";
constexpr std::string_view kAsidePrefix = "kept-";
// A program writes its file in the moment it ends: a file older than this whose PID is alive
// belongs to a program that is gone, the PID to another process.
constexpr std::time_t kEndingSeconds = 60;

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
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    if (kEndSignals[i] == sig) ::sigaction(sig, &ready.previous[i], nullptr);
  // Held back until this handler returns, then taken by the handler put back above.
  ::raise(sig);
}

// "breko-PID-..." followed by the extension: the PID; nothing for any other name.
std::optional<long> pid_of(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc{} || pid <= 0 || end == name.data() + name.size() || *end != '-')
    return std::nullopt;
  return pid;
}

bool program_gone(long pid, const struct stat& info) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;  // none, or another user's
  return std::time(nullptr) - info.st_ctime > kEndingSeconds;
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
  std::error_code ec;
  fs::create_directories(directory_, ec);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto stamp = static_cast<unsigned long long>(now.tv_sec) * 1'000'000'000ULL +
                     static_cast<unsigned long long>(now.tv_nsec);
  own_stem_ = std::string(kPrefix) + std::to_string(::getpid()) + "-" + hex(stamp);
  own_ = directory_ / (own_stem_ + std::string(kExtension));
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
  std::error_code ec;
  if (directory_.empty()) return {};
  for (fs::directory_iterator it(directory_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto pid = pid_of(name);
    if (!pid || name.starts_with(own_stem_)) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (program_gone(*pid, info)) found.emplace_back(info.st_mtime, name);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> ids;
  for (auto& [when, name] : found) ids.push_back(std::move(name));
  return ids;
}

std::optional<std::string> HostRecoveryStore::take(const std::string& id) {
  if (directory_.empty() || id.find('/') != std::string::npos) return std::nullopt;
  const fs::path mine =
      directory_ / (own_stem_ + "-" + std::to_string(++takes_) + std::string(kExtension));
  // One rename wins: a file two starts find at once is offered by one of them only.
  if (::rename((directory_ / id).c_str(), mine.c_str()) != 0) return std::nullopt;
  taken_ = mine;
  std::ifstream in(mine, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) {
    set_taken_aside();
    return std::nullopt;
  }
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
  int fd = open_part();
  if (fd < 0 && errno == ENOENT) {
    ::mkdir(ready.directory.c_str(), 0700);  // removed since the start: its parent may be there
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
  errno = saved_errno;
}

void install_recovery_signal_handlers() {
  struct sigaction handler {};
  handler.sa_handler = write_and_hand_on;
  sigemptyset(&handler.sa_mask);
  for (const int sig : kEndSignals) sigaddset(&handler.sa_mask, sig);
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    if (ready.installed[i]) continue;
    struct sigaction before {};
    ::sigaction(kEndSignals[i], nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(kEndSignals[i], &handler, &ready.previous[i]);
    ready.installed[i] = true;
  }
}

}  // namespace breko
