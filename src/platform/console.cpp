/*
 * Keeps the character grid, the cursor and the key queue. Output goes through put or put_glyph,
 * which wrap and scroll inside the current window, and each change raises the screen's version for
 * the frontend. Methods that touch the grid or colours settle owed drawing first, so that it lands
 * before their own change. Writes and key reads then call check_break, where a noted break takes
 * effect.
 */
#include "platform/console.h"

#include <array>
#include <charconv>
#include <string>

namespace breko {

Console::Console(Frontend& frontend) : frontend_(frontend) {}

void Console::console_window(int x1, int y1, int x2, int y2) {
  settle();
  // Corners out of range or out of order leave the old window and cursor in place.
  if (x1 < 1 || y1 < 1 || x1 > x2 || x2 > kColumns || y1 > y2 || y2 > kRows) return;
  window_ = {x1, y1, x2, y2};
  screen_.cursor_x = x1 - 1;
  screen_.cursor_y = y1 - 1;
  ++screen_.version;
}

void Console::console_clear() {
  settle();
  const Cell blank{' ', attribute()};
  for (int y = window_.y1 - 1; y < window_.y2; ++y)
    for (int x = window_.x1 - 1; x < window_.x2; ++x) at(x, y) = blank;
  screen_.cursor_x = window_.x1 - 1;
  screen_.cursor_y = window_.y1 - 1;
  ++screen_.version;
}

void Console::console_clear_eol() {
  settle();
  const Cell blank{' ', attribute()};
  for (int x = screen_.cursor_x; x < window_.x2; ++x) at(x, screen_.cursor_y) = blank;
  ++screen_.version;
}

// Counts from the window's corner: with x1 11, col 3 gives x 12, counted from 0. A place outside
// the window is ignored.
void Console::console_goto(int col, int row) {
  settle();
  if (col < 1 || row < 1) return;
  const int x = window_.x1 - 1 + col - 1;
  const int y = window_.y1 - 1 + row - 1;
  if (x >= window_.x2 || y >= window_.y2) return;
  screen_.cursor_x = x;
  screen_.cursor_y = y;
  ++screen_.version;
}

// Any bit above the low four turns blinking on: 20 gives colour 4, blinking.
void Console::console_foreground(int c) {
  settle();
  fg_ = c & 0x0F;
  blink_ = (c & ~0x0F) != 0;
}

void Console::console_background(int c) {
  settle();
  bg_ = c & 0x07;
}

// Keeps the column. Raising the version is left to the public methods.
void Console::line_feed() {
  if (screen_.cursor_y + 1 < window_.y2) {
    ++screen_.cursor_y;
    return;
  }
  // Scroll the window up one row; the new bottom row is blank in the current colours.
  for (int y = window_.y1 - 1; y < window_.y2 - 1; ++y)
    for (int x = window_.x1 - 1; x < window_.x2; ++x) at(x, y) = at(x, y + 1);
  const Cell blank{' ', attribute()};
  for (int x = window_.x1 - 1; x < window_.x2; ++x) at(x, window_.y2 - 1) = blank;
}

void Console::put(char ch) {
  switch (static_cast<unsigned char>(ch)) {
    case 7:
      frontend_.bell();
      return;
    case 8:
      if (screen_.cursor_x > window_.x1 - 1) --screen_.cursor_x;
      return;
    case 10:
      line_feed();
      return;
    case 13:
      screen_.cursor_x = window_.x1 - 1;
      return;
    default:
      break;
  }
  put_glyph(ch);
}

void Console::put_glyph(char ch) {
  at(screen_.cursor_x, screen_.cursor_y) = Cell{static_cast<std::uint8_t>(ch), attribute()};
  // Wraps as soon as the last column is filled, so a glyph in the window's bottom right cell
  // scrolls it at once.
  if (++screen_.cursor_x >= window_.x2) {
    screen_.cursor_x = window_.x1 - 1;
    line_feed();
  }
}

void Console::console_write_glyphs(std::string_view text) {
  settle();
  check_break();
  for (const char ch : text) put_glyph(ch);
  ++screen_.version;
}

void Console::console_write(std::string_view text) {
  settle();
  check_break();
  for (const char ch : text) put(ch);
  ++screen_.version;
}

void Console::console_write_char(char ch) {
  settle();
  check_break();
  put(ch);
  ++screen_.version;
}

void Console::console_write_number(long n, int width) {
  // As console_write of the padded text, without building it: the registers of a run are
  // drawn this way.
  std::array<char, 24> digits{};
  // 24 characters hold any 64-bit number with its sign. A number wider than width is written in
  // full; -5 in width 4 gets two spaces before it.
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  const int length = static_cast<int>(end - digits.data());
  settle();
  check_break();
  for (int i = length; i < width; ++i) put_glyph(' ');
  for (const char* c = digits.data(); c != end; ++c) put_glyph(*c);
  ++screen_.version;
}

// A break goes before keys already queued, and is looked for again after each wait, since a wait
// may end without a key. An extended key takes two reads, 0 and then its scan code.
std::uint8_t Console::console_read_key() {
  settle();
  for (;;) {
    check_break();
    if (!keys_.empty()) {
      const std::uint8_t k = keys_.front();
      keys_.pop_front();
      return k;
    }
    frontend_.wait(*this);
  }
}

bool Console::console_key_pressed() {
  if (keys_.empty()) frontend_.poll(*this);
  // A pending break does not count as a key here, unlike in console_wait_key_until.
  return !keys_.empty();
}

bool Console::console_wait_key_until(Frontend::Clock::time_point until) {
  settle();
  if (!has_pending_input()) frontend_.wait_until(*this, until);
  return has_pending_input();
}

void Console::console_cursor(bool visible) {
  settle();
  screen_.cursor_visible = visible;
  ++screen_.version;
}

void Console::push_break() {
  if (break_check_)
    break_pending_ = true;
  else
    keys_.push_back(3);
}

void Console::draw_owed() const {
  // Cleared first: the owed drawing writes through this console, which must not settle again.
  OwedDrawing* const owed = owed_;
  owed_ = nullptr;
  owed->draw_owed();
}

void Console::check_break() {
  if (!break_pending_) return;
  // Cleared before the handler runs, so one break is handled once. The text goes through put,
  // which does not check for a break again.
  break_pending_ = false;
  for (const char ch : std::string_view("^C\r\n")) put(ch);
  ++screen_.version;
  if (break_handler_) break_handler_();
}

void Console::set_glyph(std::uint8_t code, const GlyphBitmap& bitmap) {
  settle();
  screen_.glyphs[code] = bitmap;
  ++screen_.glyph_version[code];
  ++screen_.version;
}

}  // namespace breko
