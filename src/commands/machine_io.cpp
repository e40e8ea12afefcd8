#include "commands/machine_io.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "screen/help_boxes.h"
#include "screen/key_readers.h"
#include "screen/layout.h"
#include "screen/screen.h"
#include "core/machine_core.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr int kScreenColumn = layout::kOutputColumn;  // first column of every output line
constexpr int kFirstRow = layout::kOutputFirstRow;    // output line n is on row kFirstRow + n
constexpr std::size_t kLineLength = 12;
constexpr std::string_view kPrompt = ">>";

// An output line: its text followed by blanks up to kLineLength. Built in place so that a UD in
// a running program allocates nothing (the line fits the string's own small buffer).
class OutputLine {
 public:
  OutputLine() { chars_.fill(' '); }
  void append(std::string_view text) {
    for (const char ch : text)
      if (size_ < chars_.size()) chars_[size_++] = ch;
  }
  void append_number(std::int32_t v) {
    const auto [end, ec] = std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), v);
    if (ec == std::errc()) size_ = static_cast<std::size_t>(end - chars_.data());
  }
  std::string_view text() const { return {chars_.data(), chars_.size()}; }

 private:
  std::array<char, kLineLength> chars_;
  std::size_t size_ = 0;
};

// Puts a finished line into the next free place of the output screen, which the caller has made
// sure exists.
void store_line(Program& p, const OutputLine& line) {
  OutputScreen& s = p.display.output;
  s.lines[static_cast<std::size_t>(s.next_line)].assign(line.text());
  write_at(p, kScreenColumn, s.next_line + kFirstRow, line.text());
  ++s.next_line;
}

// Drops line 1 and moves lines 2..6 up, leaving line 6 blank, in the state only.
void shift_lines(OutputScreen& s) {
  s.next_line = 6;
  for (std::size_t n = 1; n <= 5; ++n) s.lines[n] = s.lines[n + 1];
  s.lines[6].assign(13, ' ');
}

void write_line(Program& p, int n) {
  write_at(p, kScreenColumn, kFirstRow + n, p.display.output.lines[static_cast<std::size_t>(n)]);
}

// What new lines in the output screen's state have left to draw.
struct LinesToDraw {
  int first_line = 0;     // the first line stored since the last drawing; 0: nothing
  bool scrolled = false;  // the screen scrolled meanwhile: every line is to be drawn
};

// A new line in the output screen's state, scrolling it when it is full; `owed` learns what
// is left to draw.
void note_line(Program& p, const OutputLine& line, LinesToDraw& owed) {
  OutputScreen& s = p.display.output;
  if (s.next_line > 6) {
    shift_lines(s);
    owed.scrolled = true;
  }
  if (owed.first_line == 0) owed.first_line = s.next_line;
  s.lines[static_cast<std::size_t>(s.next_line)].assign(line.text());
  ++s.next_line;
}

void draw_lines(Program& p, const LinesToDraw& owed) {
  if (owed.first_line == 0) return;
  set_colours(p, p.colours.ScreenColours);
  const OutputScreen& s = p.display.output;
  if (owed.scrolled) {
    // What the last scroll drew (every line is 12 characters, so it covers all that earlier
    // scrolls drew), then the lines stored since.
    for (int n = 1; n <= 5; ++n) write_line(p, n);
    write_at(p, kScreenColumn, kFirstRow + 6, std::string(13, ' '));
    if (s.next_line > 6) write_line(p, 6);
  } else {
    for (int n = owed.first_line; n < s.next_line; ++n) write_line(p, n);
  }
  restore_colours(p);
}

void add_output_line(Program& p, const OutputLine& line) {
  LinesToDraw owed;
  note_line(p, line, owed);
  draw_lines(p, owed);
}

bool starts_number(std::uint8_t k) { return (k >= '0' && k <= '9') || k == '+' || k == '-'; }

}  // namespace

void output_value(Program& p, std::int32_t v) {
  OutputLine line;
  line.append_number(v);
  add_output_line(p, line);
}

void draw_owed_output(Program& p, OwedOutput& owed) {
  if (owed.count == 0) return;
  // Lines before the last six would have scrolled away unseen; that the screen scrolled at all
  // is decided by all of them.
  const bool scrolls =
      static_cast<std::uint64_t>(p.display.output.next_line - 1) + owed.count > 6;
  const std::uint64_t shown = std::min<std::uint64_t>(owed.count, owed.last.size());
  LinesToDraw lines;
  for (std::uint64_t i = owed.count - shown; i < owed.count; ++i) {
    OutputLine line;
    line.append_number(owed.last[i % owed.last.size()]);
    note_line(p, line, lines);
  }
  lines.scrolled = lines.scrolled || scrolls;
  draw_lines(p, lines);
  owed = {};
}

void output_division_by_zero(Program& p) {
  OutputLine line;
  line.append(kDivisionByZeroLine);
  add_output_line(p, line);
}

void scroll_output_screen(Program& p) {
  shift_lines(p.display.output);
  for (int n = 1; n <= 6; ++n) write_line(p, n);
}

bool input_number(Program& p, std::int32_t& cell) {
  cell = 0;
  std::string text;
  set_base_colours(p, p.colours.ScreenColours);
  if (p.display.output.next_line > 6) scroll_output_screen(p);
  const int row = p.display.output.next_line + kFirstRow;
  const int field_column = kScreenColumn + static_cast<int>(kPrompt.size());

  clear_help_line(p);
  set_colours(p, p.colours.BaseColours);
  write_at(p, 1, 4, "Maskinkoden IND venter på tal (se skærm)"_cp);
  restore_colours(p);
  write_at(p, kScreenColumn, row, kPrompt);
  show_cursor(p);

  InputOutcome outcome = InputOutcome::kCancelled;
  for (bool waiting = true; waiting;) {
    std::uint8_t k = read_key(p);
    while (k == key::kTab) {
      // The redrawn display took the cursor away from the field it blinks in.
      p.console.console_goto(field_column, row);
      k = read_key(p);
    }
    p.LastKey = k;
    if (k == key::kExtended) {
      // The memory window stays put while IND waits: only F1 means something here.
      p.LastKey = p.console.console_read_key();
      if (p.LastKey == scan::kF1)
        toggle_instruction_help(p);
      else
        beep(p);
    } else if (starts_number(k)) {
      const NumberReading r = edit_number(p, field_column, row, k, text);
      outcome = r.outcome;
      cell = stored_value(r);
      waiting = false;
    } else if (k == key::kEnter || k == key::kSpace || k == key::kBackspace) {
      beep(p);
    } else if (k == key::kEsc) {
      waiting = false;
    } else {
      set_colours(p, p.colours.BaseColours);
      hide_cursor(p);
      write_at(p, 1, 4, "Maskinkoden IND kan kun læse helt tal -32768..32767 "_cp);
      press_any_key(p, true);
      restore_colours(p);
      p.console.console_goto(field_column, row);
      show_cursor(p);
    }
  }

  clear_status(p);
  hide_cursor(p);
  OutputLine line;
  line.append(kPrompt);
  line.append(text);
  store_line(p, line);
  const bool cancelled = outcome == InputOutcome::kCancelled;
  if (!cancelled) redraw_help_line(p);
  set_base_colours(p, p.colours.PanelColours);
  return cancelled;
}

NumberReading edit_number(Program& p, int x, int y, std::uint8_t first, std::string& text) {
  Console& c = p.console;
  c.console_goto(x, y);
  c.console_write_char(static_cast<char>(first));
  text.assign(1, static_cast<char>(first));
  c.console_goto(x + 1, y);

  const auto erase_last = [&] {
    if (text.empty()) return beep(p);
    const int n = static_cast<int>(text.size());
    c.console_goto(x + n - 1, y);
    c.console_write_char(' ');
    c.console_goto(x + n - 1, y);
    text.pop_back();
  };

  for (;;) {
    const std::uint8_t k = c.console_read_key();
    if (starts_number(k)) {
      if (text.size() < kNumberFieldLength) {
        text.push_back(static_cast<char>(k));
        c.console_write_char(static_cast<char>(k));
      } else {
        beep(p);
      }
    } else if (k == key::kExtended) {
      if (c.console_read_key() == scan::kLeft)
        erase_last();
      else
        beep(p);
    } else if (k == key::kBackspace) {
      erase_last();
    } else if (k == key::kEsc || (k == key::kEnter && text.empty())) {
      return {InputOutcome::kCancelled, 0};
    } else if (k == key::kEnter) {
      return read_number_text(text);
    } else {
      beep(p);
    }
  }
}

}  // namespace breko
