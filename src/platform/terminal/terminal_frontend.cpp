#include "platform/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cp865.h"
#include "platform/terminal/terminfo.h"
#include "platform/write_all.h"

namespace breko::terminal {

using namespace breko::literals;

namespace {

// The signals that end the program from outside come first; the rest are crashes.
constexpr std::array<int, 9> kFatalSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                              SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr std::size_t kEndSignals = 4;

// What a signal handler needs to put the terminal back. A handler can reach nothing but
// process-wide storage, so this is the one piece of it: written only while no handler can run
// (opening and closing), read only by the handlers.
struct EmergencyRestore {
  int in = -1;
  int out = -1;
  termios saved{};
  std::array<char, 512> leave{};
  std::size_t leave_size = 0;
  volatile std::sig_atomic_t armed = 0;
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  std::array<bool, kFatalSignals.size()> installed{};
  struct sigaction previous_winch {};
  void (*on_gone)() = nullptr;  // runs first when the terminal is found gone
};
EmergencyRestore emergency;

extern "C" void restore_and_reraise(int sig) {
  if (emergency.armed) {
    emergency.armed = 0;
    [[maybe_unused]] const ssize_t n =
        ::write(emergency.out, emergency.leave.data(), emergency.leave_size);
    ::tcsetattr(emergency.in, TCSANOW, &emergency.saved);
  }
  // SA_RESETHAND has put the default action back: the signal, raised again, ends the process
  // the way it meant to once this handler returns.
  std::raise(sig);
}

// Only there so that a resize interrupts a waiting poll(); the size is read afterwards.
extern "C" void note_resize(int) {}

void install_handlers() {
  struct sigaction fatal {};
  fatal.sa_handler = restore_and_reraise;
  fatal.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&fatal.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction before {};
    sigaction(kFatalSignals[i], nullptr, &before);
    // Started to ignore it (nohup): the program goes on as it was told.
    if (i < kEndSignals && before.sa_handler == SIG_IGN) continue;
    sigaction(kFatalSignals[i], &fatal, &emergency.previous[i]);
    emergency.installed[i] = true;
  }
  struct sigaction winch {};
  winch.sa_handler = note_resize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, &emergency.previous_winch);
}

void remove_handlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    if (std::exchange(emergency.installed[i], false))
      sigaction(kFatalSignals[i], &emergency.previous[i], nullptr);
  sigaction(SIGWINCH, &emergency.previous_winch, nullptr);
}

termios raw_mode(termios t) {
  // Every key as its byte: no echo, no lines, Ctrl-C/Ctrl-Z/Ctrl-S/Ctrl-Q as codes 3, 26, 19,
  // 17 rather than signals or flow control, Enter as CR. Reads never block; poll() waits.
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

// Columns and rows; a terminal that does not say is taken to be as large as the screen.
std::pair<int, int> terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {kColumns, kRows};
  return {ws.ws_col, ws.ws_row};
}

// The xterm window operation "resize the text area to rows x cols" (CSI 8 ; rows ; cols t).
std::string window_size_request(int cols, int rows) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

[[noreturn]] void hang_up() {
  // The terminal is gone: end as a hang-up does, whatever the signal's mask or disposition;
  // what must be kept is kept first, as a signal ignored or held back would not see to it.
  if (emergency.on_gone != nullptr) emergency.on_gone();
  sigset_t hang_up_signal;
  sigemptyset(&hang_up_signal);
  sigaddset(&hang_up_signal, SIGHUP);
  std::raise(SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &hang_up_signal, nullptr);
  std::_Exit(128 + SIGHUP);
}

}  // namespace

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error, BinaryFields binary_fields) {
  constexpr int in = STDIN_FILENO;
  constexpr int out = STDOUT_FILENO;
  if (emergency.armed) {
    error = "BREKO: the terminal is open already";
    return nullptr;
  }
  if (!::isatty(in) || !::isatty(out)) {
    error = cp865::to_utf8("BREKO skal startes i en terminal."_cp);
    return nullptr;
  }
  auto strings = load_terminfo(out, std::getenv("TERM"), error);
  if (!strings) return nullptr;
  termios saved{};
  if (::tcgetattr(in, &saved) != 0) {
    error = cp865::to_utf8("BREKO kan ikke styre terminalen: "_cp) + std::strerror(errno);
    return nullptr;
  }
  const ColourMode mode =
      choose_colour_mode(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), strings->colours);
  // A terminal smaller than the screen (80x24 is the usual default) is asked to grow; many
  // emulators do. It gets its own size back at the end, however the program ends.
  const auto [start_cols, start_rows] = terminal_size(out);
  const bool ask_to_grow = start_cols < kColumns || start_rows < kRows;
  const std::string restore_size = ask_to_grow ? window_size_request(start_cols, start_rows) : "";
  const std::string leave = "\x18" + strings->leave + restore_size;  // CAN first: ends a sequence cut short
  if (leave.size() > emergency.leave.size()) {
    error = "BREKO: terminfo entry too long";
    return nullptr;
  }
  std::unique_ptr<TerminalFrontend> f(
      new TerminalFrontend(in, out, Renderer(std::move(*strings), mode, binary_fields)));
  f->restore_size_ = restore_size;

  emergency.in = in;
  emergency.out = out;
  emergency.saved = saved;
  std::memcpy(emergency.leave.data(), leave.data(), leave.size());
  emergency.leave_size = leave.size();
  install_handlers();
  emergency.armed = 1;
  f->open_ = true;

  const termios raw = raw_mode(saved);
  ::tcsetattr(in, TCSANOW, &raw);
  f->write_all(f->renderer_.strings().enter);
  if (ask_to_grow) {
    f->write_all(window_size_request(std::max(start_cols, kColumns), std::max(start_rows, kRows)));
    f->await_growth();
  }
  return f;
}

TerminalFrontend::TerminalFrontend(int in, int out, Renderer renderer)
    : in_(in), out_(out), renderer_(std::move(renderer)) {}

TerminalFrontend::~TerminalFrontend() {
  restore();
}

std::uint8_t TerminalFrontend::display_kind() const {
  return renderer_.colour_mode() == ColourMode::kMonochrome ? 3 : 2;
}

void TerminalFrontend::attach(Console& console) {
  console_ = &console;
  renderer_.set_original_glyphs(console.screen().glyphs);
}

void TerminalFrontend::write_all(const std::string& bytes) {
  breko::write_all(out_, bytes);  // a failure means the terminal is gone; reading will find out
}

void TerminalFrontend::await_growth() {
  // An emulator that honours the request resizes within a few frames; one that ignores it
  // costs this wait once, at start. The too-small message shows if it did not grow.
  constexpr auto kPatience = std::chrono::milliseconds(400);
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    const auto [cols, rows] = terminal_size(out_);
    if (cols >= kColumns && rows >= kRows) return;
    ::poll(nullptr, 0, 20);
  }
}

void TerminalFrontend::check_size() {
  const auto [cols, rows] = terminal_size(out_);
  if (cols == cols_ && rows == rows_) return;
  cols_ = cols;
  rows_ = rows;
  too_small_ = cols_ < kColumns || rows_ < kRows;
  if (too_small_)
    write_all(renderer_.too_small(cols_, rows_));
  else
    renderer_.set_terminal_size(cols_, rows_);  // a resize may have moved or cut what it shows
}

void TerminalFrontend::present(const Screen& screen) {
  check_size();
  if (too_small_ || !renderer_.changed(screen)) return;
  write_all(renderer_.frame(screen));
  presented(Clock::now());
}

long TerminalFrontend::read_keys(Console& console, Clock::time_point now) {
  std::array<char, 256> buffer{};
  long total = 0;
  for (;;) {
    const ssize_t n = ::read(in_, buffer.data(), buffer.size());
    if (n > 0) {
      decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), now, keys_);
      total += n;
      if (static_cast<std::size_t>(n) < buffer.size()) break;
    } else if (n == 0 || errno == EAGAIN) {
      break;
    } else if (errno != EINTR) {
      return -1;
    }
  }
  decoder_.expire(now, keys_);
  if (!keys_.empty()) check_size();
  // Keys typed at the too-small message would act on a screen nobody sees; the message says
  // they are not used, but for Ctrl-C, the one way out there: it ends the program as SIGINT
  // does, the text kept in the recovery file.
  if (too_small_) {
    const bool interrupt = std::any_of(keys_.begin(), keys_.end(),
                                       [](const DecodedKey& k) { return k.kind == DecodedKey::Kind::kBreak; });
    keys_.clear();
    if (interrupt) std::raise(SIGINT);
  }
  for (const DecodedKey& k : keys_) {
    switch (k.kind) {
      case DecodedKey::Kind::kCode:
        console.push_key(k.value);
        break;
      case DecodedKey::Kind::kExtended:
        console.push_extended(k.value);
        break;
      case DecodedKey::Kind::kBreak:
        console.push_break();
        break;
      case DecodedKey::Kind::kRefused:
        bell();
        break;
    }
  }
  keys_.clear();
  return total;
}

void TerminalFrontend::look(Console& console, const FramePacer::Due& due) {
  if (read_keys(console, due.now) < 0) hang_up();
  if (due.present) present(console.screen());
}

void TerminalFrontend::await_input(Console& console, Clock::time_point now,
                                   std::optional<Clock::time_point> until) {
  // A resize signal can be missed between the checks: look again after half a second.
  Clock::duration timeout = std::chrono::milliseconds(500);
  if (const auto deadline = decoder_.deadline()) timeout = std::min(timeout, *deadline - now);
  if (until) timeout = std::min(timeout, *until - now);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::max(timeout, Clock::duration::zero()));
  const timespec ts{static_cast<time_t>(ns.count() / 1'000'000'000),
                    static_cast<long>(ns.count() % 1'000'000'000)};
  pollfd p{in_, POLLIN, 0};
  const int ready = ::ppoll(&p, 1, &ts, nullptr);
  const long got = read_keys(console, Clock::now());
  if (got < 0 || (ready > 0 && got == 0)) hang_up();  // readable, yet nothing came: end of file
}

void TerminalFrontend::set_on_display_lost(void (*hook)()) { emergency.on_gone = hook; }

void TerminalFrontend::bell() {
  write_all(renderer_.strings().bell);
}

void TerminalFrontend::restore() {
  if (!open_) return;
  open_ = false;
  emergency.armed = 0;
  write_all(renderer_.strings().leave + restore_size_);
  ::tcsetattr(in_, TCSADRAIN, &emergency.saved);
  remove_handlers();
}

void TerminalFrontend::close() {
  if (!open_) return;
  const std::string text = console_ != nullptr ? renderer_.text_lines(console_->screen()) : std::string();
  restore();
  write_all(text);
}

}  // namespace breko::terminal
