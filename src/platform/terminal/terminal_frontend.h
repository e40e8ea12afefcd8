// The console on a text terminal (any UTF-8 terminal, over SSH too): the grid presented with
// the terminal's own control strings, keys decoded as the PC keyboard gives them.
//
// While open, the terminal is in raw mode on the alternate screen. Leaving restores it, and so
// do SIGINT, SIGTERM, SIGHUP, SIGQUIT and a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL),
// which then end the process as the signal would have; one of the first four that the process
// was started to ignore stays ignored. A terminal smaller than the screen at the start is
// asked to grow and gets its size back when left; while it is too small, a message stands in
// for the screen and keys are dropped, but Ctrl-C, which ends the program as SIGINT does.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/paced_frontend.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace breko::terminal {

class TerminalFrontend : public PacedFrontend {
 public:
  // Opens the terminal on standard input and output; nothing, with `error` set, when they are
  // not a terminal that can show the screen. A terminal wide enough widens `binary_fields`
  // (see column_layout.h).
  static std::unique_ptr<TerminalFrontend> open(std::string& error, BinaryFields binary_fields);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // 2, a colour display, or 3, a monochrome one (NO_COLOR, or a terminal without colours).
  std::uint8_t display_kind() const override;
  // The console's glyphs now are the ones it starts with; codes that later differ count as
  // redefined.
  void attach(Console& console) override;

  void bell() override;
  // `hook` runs first when the terminal is found gone, before the program ends as a hang-up
  // does: a hang-up signal the program ignores or holds back still ends it, after the hook.
  void set_on_display_lost(void (*hook)()) override;

  // Restores the terminal, then leaves the attached console's last screen as text on it.
  // Closing twice is harmless.
  void close() override;

 protected:
  void look(Console& console, const FramePacer::Due& due) override;
  void present_now(Console& console) override { present(console.screen()); }
  void await_input(Console& console, Clock::time_point now,
                   std::optional<Clock::time_point> until) override;

 private:
  TerminalFrontend(int in, int out, Renderer renderer);
  void present(const Screen& screen);
  // Restores the terminal.
  void restore();
  // Reads what the terminal sent and pushes its keys: the bytes read, or -1 when the terminal
  // is gone.
  long read_keys(Console& console, Clock::time_point now);
  void check_size();
  // Waits a moment for the terminal to grow after it was asked to.
  void await_growth();
  void write_all(const std::string& bytes);

  int in_;
  int out_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::vector<DecodedKey> keys_;
  const Console* console_ = nullptr;  // whose screen is left on the terminal at close
  int cols_ = 0;  // the terminal's size as last seen; the first frame looks
  int rows_ = 0;
  bool too_small_ = false;
  std::string restore_size_;  // what gives the terminal back the size it had, if it was asked
  bool open_ = false;
};

}  // namespace breko::terminal
