// The cell-grid console: an 80x25 grid of (CP865 code, attribute) cells with a current window,
// a cursor, colours and a key queue. Every rule of writing, wrapping, scrolling and key reading
// lives here; a Frontend only presents the grid and delivers keys.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

namespace breko {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// Attribute byte as on the VGA text screen: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  constexpr int foreground() const { return attr & 0x0F; }
  constexpr int background() const { return (attr >> 4) & 0x07; }
  constexpr bool blink() const { return (attr & 0x80) != 0; }
  bool operator==(const Cell&) const = default;
};

// 16 pixel rows, top first; bit 15 of a row is its leftmost pixel. A cell shows bits 15..7.
using GlyphBitmap = std::array<std::uint16_t, 16>;

struct WindowCorners {
  int x1 = 1, y1 = 1, x2 = kColumns, y2 = kRows;
  bool operator==(const WindowCorners&) const = default;
};

// What a frontend presents. `version` grows with every change, `glyph_version[code]` with every
// change of that code's bitmap, so a frontend can skip work when nothing changed.
struct Screen {
  std::array<Cell, kColumns * kRows> cells{};
  int cursor_x = 0;  // absolute, 0-based
  int cursor_y = 0;
  bool cursor_visible = true;
  std::array<GlyphBitmap, 256> glyphs{};
  std::array<std::uint32_t, 256> glyph_version{};
  std::uint64_t version = 0;

  const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * kColumns + x)]; }
};

class Console;

// Drawing that is owed to the grid: what a caller (Run) would have drawn by now but has only
// noted. The console has it drawn before anything reads or changes the grid, its cursor or its
// colours, so that whoever looks (a frontend presenting a frame, a wait for a key, a test)
// always finds the grid that drawing at once would have made.
class OwedDrawing {
 public:
  // Draws everything owed, through the console as usual.
  virtual void draw_owed() = 0;

 protected:
  ~OwedDrawing() = default;
};

class Frontend {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Frontend() = default;
  // Looks for keys without waiting and pushes them into the console, and presents the screen
  // when a frame is due. Called on every console_key_pressed that finds the queue empty, which
  // is once per machine instruction during Run: it must be cheap.
  virtual void poll(Console& console) = 0;
  // Presents the screen, then waits until a key or a break has been pushed.
  virtual void wait(Console& console) = 0;
  // The time that wait_until goes by. The in-memory frontend keeps a fake time instead, which
  // only its own waits move on.
  virtual Clock::time_point now() const { return Clock::now(); }
  // Presents the screen, then waits until a key or a break has been pushed or `until` has come.
  // A frontend that cannot wait for both only looks at its input here, and its caller asks
  // again until its time has come.
  virtual void wait_until(Console& console, Clock::time_point until) {
    static_cast<void>(until);
    poll(console);
  }
  virtual void bell() = 0;
};

class Console {
 public:
  explicit Console(Frontend& frontend);

  // The output functions, up to console_write_glyphs, and the owed drawing they settle never
  // wait for the frontend: the web edition leaves them out of its suspendable code
  // (src/platform/web/page/asyncify_remove.json). A break seen here ends the program, whose
  // last wait never returns.
  void console_window(int x1, int y1, int x2, int y2);
  WindowCorners console_window_corners() const {
    settle();
    return window_;
  }
  void console_clear();
  void console_clear_eol();
  void console_goto(int col, int row);
  int console_col() const {
    settle();
    return screen_.cursor_x - window_.x1 + 2;
  }
  int console_row() const {
    settle();
    return screen_.cursor_y - window_.y1 + 2;
  }
  void console_foreground(int c);
  void console_background(int c);
  void console_write(std::string_view text);
  void console_write_char(char ch);
  void console_write_number(long n, int width);
  // Like console_write, but every code is drawn as its glyph: text that may hold any byte (a
  // source line) never rings, moves the cursor or breaks the line.
  void console_write_glyphs(std::string_view text);
  std::uint8_t console_read_key();
  bool console_key_pressed();
  // Unless a key (or a break) is there already, presents the screen and waits until one comes
  // or `until` has come, by the frontend's clock. True when one is there.
  bool console_wait_key_until(Frontend::Clock::time_point until);
  Frontend::Clock::time_point console_now() const { return frontend_.now(); }
  void console_cursor(bool visible);
  void console_break_check(bool on) { break_check_ = on; }

  // `drawing` owes the grid something from now until the console has it drawn (at the next
  // settle). One owner at a time: a new one replaces the last, which must be settled already.
  void owe(OwedDrawing& drawing) { owed_ = &drawing; }
  // Has whatever is owed drawn now.
  void settle() const {
    if (owed_ != nullptr) [[unlikely]]
      draw_owed();
  }

  // Frontend side.
  void push_key(std::uint8_t code) { keys_.push_back(code); }
  void push_extended(std::uint8_t scan) {
    keys_.push_back(0);
    keys_.push_back(scan);
  }
  // Ctrl-Break (or Ctrl-C): while break checking is on it ends the program at the next key read
  // or write; otherwise it is the ordinary key code 3.
  void push_break();
  bool has_pending_input() const { return !keys_.empty() || break_pending_; }
  // Called when a break ends the program, after "^C" and a line break are written.
  void set_break_handler(std::function<void()> handler) { break_handler_ = std::move(handler); }

  // Glyph table (the host's glyph service acts on it).
  const GlyphBitmap& glyph(std::uint8_t code) const { return screen_.glyphs[code]; }
  void set_glyph(std::uint8_t code, const GlyphBitmap& bitmap);

  const Screen& screen() const {
    settle();
    return screen_;
  }
  const Cell& cell(int col, int row) const {  // absolute
    settle();
    return screen_.at(col - 1, row - 1);
  }
  int foreground() const {
    settle();
    return fg_;
  }
  int background() const {
    settle();
    return bg_;
  }
  Frontend& frontend() { return frontend_; }

 private:
  Cell& at(int x, int y) { return screen_.cells[static_cast<std::size_t>(y * kColumns + x)]; }
  std::uint8_t attribute() const {
    return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | (bg_ << 4) | fg_);
  }
  void put(char ch);
  void put_glyph(char ch);
  void line_feed();
  void check_break();
  void draw_owed() const;

  Frontend& frontend_;
  Screen screen_;
  // Absolute 1-based corners; the cursor in screen_ is absolute 0-based.
  WindowCorners window_;
  int fg_ = 7;
  int bg_ = 0;
  bool blink_ = false;
  std::deque<std::uint8_t> keys_;
  bool break_check_ = true;
  bool break_pending_ = false;
  std::function<void()> break_handler_;
  // Drawing owed to the grid. Settling from a reader changes nothing a reader can tell from
  // drawing at once, hence mutable.
  mutable OwedDrawing* owed_ = nullptr;
};

}  // namespace breko
