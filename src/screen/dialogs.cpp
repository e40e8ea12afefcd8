#include "screen/dialogs.h"

#include <algorithm>

#include "screen/editor_column.h"
#include "screen/help_boxes.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "screen/layout.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr std::size_t kBoxText = 50;
constexpr std::size_t kMaxLineText = 80;
constexpr int kTypingLimit = 50;

std::string_view cut(std::string_view s) { return s.substr(0, std::min(s.size(), kBoxText)); }

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

DialogFrame make_frame(std::string_view corner_tl, std::string_view line, std::string_view corner_tr,
                       std::string_view side, std::string_view corner_bl,
                       std::string_view corner_br, int inner) {
  return {" " + std::string(corner_tl) + repeat(line, inner) + std::string(corner_tr),
          " " + std::string(side) + std::string(static_cast<std::size_t>(inner), ' ') +
              std::string(side),
          " " + std::string(corner_bl) + repeat(line, inner) + std::string(corner_br)};
}

// Column where a text of length n starts centred, never left of the box.
int centred(int span, std::size_t n, int first_column) {
  return std::max((span - static_cast<int>(n)) / 2, 0) + first_column;
}

// Blanks what a box covered: its part of the machine panels (from column 25) in PanelColours,
// its part of the editor column in BaseColours. Leaves BaseColours and the whole screen.
void clear_under_box(Program& p, int left, int top, int right, int bottom) {
  p.console.console_window(25, top, right, bottom);
  set_base_colours(p, p.colours.PanelColours);
  p.console.console_clear();
  p.console.console_window(left, top, 24, bottom);
  set_base_colours(p, p.colours.BaseColours);
  p.console.console_clear();
  full_screen_window(p);
}

void write_separator(Program& p, int top, int bottom) {
  for (int row = top; row <= bottom; ++row) write_at(p, 24, row, "║"_cp);
}

}  // namespace

void build_dialog_frames(Program& p) {
  p.frames.input = make_frame("┌"_cp, "─"_cp, "┐"_cp, "│"_cp, "└"_cp, "┘"_cp, 36);
  p.frames.list = make_frame("┌"_cp, "─"_cp, "┐"_cp, "│"_cp, "└"_cp, "┘"_cp, 40);
  p.frames.message = make_frame("╔"_cp, "═"_cp, "╗"_cp, "║"_cp, "╚"_cp, "╝"_cp, 30);
}

void open_input_dialog(Program& p, std::string_view title) {
  title = cut(title);
  p.console.console_window(3, 5, 42, 7);
  set_base_colours(p, p.colours.DialogColours);
  p.console.console_clear();
  write_at(p, 1, 1, p.frames.input.top);
  write_at(p, 1, 2, p.frames.input.middle);
  write_at(p, 1, 3, p.frames.input.bottom);
  full_screen_window(p);
  write_at(p, centred(39, title.size(), 3), 5, " " + std::string(title) + " ");
}

void close_input_dialog(Program& p) {
  clear_under_box(p, 3, 6, 42, 7);
  write_at(p, 3, 5, repeat("═"_cp, 40));
  write_at(p, 24, 5, "╦"_cp);
  write_separator(p, 6, 7);
  draw_register_a(p);
  select_editor_area(p);
  redraw_editor_line(p, 0);
  redraw_editor_line(p, 1);
  full_screen_window(p);
}

void open_list_dialog(Program& p, std::string_view title) {
  title = cut(title);
  Console& c = p.console;
  c.console_window(1, 7, 44, 21);
  set_colours(p, p.colours.ListColours);
  c.console_clear();
  write_at(p, 1, 1, p.frames.list.top);
  for (int row = 2; row <= 14; ++row) write_at(p, 1, row, p.frames.list.middle);
  write_at(p, 1, 15, p.frames.list.bottom);
  // A title too long for the top row is shown by its end, which names the files matched.
  const std::string_view shown = title.size() > 42 ? title.substr(title.size() - 42) : title;
  c.console_goto(centred(43, shown.size(), 1), 1);
  c.console_write(" ");
  set_colours(p, p.colours.SelectColours);
  c.console_write(shown);
  set_colours(p, p.colours.ListColours);
  c.console_write(" ");
}

void close_list_dialog(Program& p) {
  clear_under_box(p, 1, 6, 44, 21);
  write_separator(p, 7, 21);
  draw_register_a(p);
  draw_register_p(p);
  draw_output_screen(p);
  // The box's right column is where the hundreds of the left address labels stand.
  set_colours(p, p.colours.PanelColours);
  for (int r = 0; r < layout::kMemoryRows; ++r)
    write_number_at(p, layout::kLeftLabelColumn, r + layout::kMemoryFirstRow,
                    p.display.MemoryTop + r, 3);
  select_editor_area(p);
  for (int r = 1; r <= 15; ++r) redraw_editor_line(p, r);
  full_screen_window(p);
}

void open_message_box(Program& p, std::string_view text1, std::string_view text2,
                      std::string_view text3, std::string_view text4, bool is_error) {
  Console& c = p.console;
  c.console_window(6, 9, 39, 12);
  set_colours(p, is_error ? p.colours.ErrorColours : p.colours.DialogColours);
  c.console_clear();
  write_at(p, 1, 1, p.frames.message.top);
  write_at(p, 1, 2, p.frames.message.middle);
  write_at(p, 1, 3, p.frames.message.middle);
  write_at(p, 1, 4, p.frames.message.bottom);
  const std::string_view texts[] = {cut(text1), cut(text2), cut(text3), cut(text4)};
  for (int k = 1; k <= 4; ++k) {
    const std::string_view t = texts[k - 1];
    if (!t.empty()) write_at(p, centred(33, t.size(), 7) - 5, k, t);
  }
  restore_colours(p);
  beep(p);
}

void close_message_box(Program& p) {
  clear_under_box(p, 6, 9, 39, 12);
  draw_register_p(p);
  write_separator(p, 9, 12);
  select_editor_area(p);
  for (int r = 3; r <= 6; ++r) redraw_editor_line(p, r);
  full_screen_window(p);
  if (p.InstructionHelpShown) show_instruction_help(p);
}

// --- the one-line text field --------------------------------------------------------------------

namespace {

// The field shows a window onto the text that always holds the cursor. Its last cell is only
// ever the cursor's: writing there would wrap the one-row console window and scroll it blank.
class Field {
 public:
  Field(Program& p, int cells) : p_(p), cells_(cells) {}

  // Writes the text from the field's first cell, then `trailing` blanks where they fit.
  void write_text(const std::string& text, int pos, int trailing) {
    if (follow(pos)) {
      clear();
    }
    const std::size_t room = static_cast<std::size_t>(cells_ - 1);
    const std::string_view shown =
        std::string_view(text).substr(std::min(offset_, text.size())).substr(0, room);
    p_.console.console_goto(1, 1);
    p_.console.console_write(shown);
    for (int i = 0; i < trailing && shown.size() + static_cast<std::size_t>(i) < room; ++i)
      p_.console.console_write(" ");
    place_cursor(pos);
  }
  // Blanks the field in DialogColours, leaving SelectColours current.
  void clear() {
    set_colours(p_, p_.colours.DialogColours);
    p_.console.console_clear();
    set_colours(p_, p_.colours.SelectColours);
  }
  void place_cursor(int pos) { p_.console.console_goto(pos - static_cast<int>(offset_), 1); }
  // Moves the view so that position pos is inside it; true when it moved.
  bool follow(int pos) {
    const std::size_t old = offset_;
    if (pos - static_cast<int>(offset_) > cells_) offset_ = static_cast<std::size_t>(pos - cells_);
    if (pos - static_cast<int>(offset_) < 1) offset_ = static_cast<std::size_t>(pos - 1);
    return offset_ != old;
  }
  void move_cursor(const std::string& text, int pos) {
    if (follow(pos)) {
      clear();
      write_text(text, pos, 0);
    } else {
      place_cursor(pos);
    }
  }

 private:
  Program& p_;
  int cells_;
  std::size_t offset_ = 0;
};

// What a name, mask or path may hold: printable ASCII and the code page's letters, which the
// file system gives host names to.
bool name_character(std::uint8_t k) {
  return (k >= 32 && k <= 126) || cp865::is_letter(static_cast<char>(k));
}

}  // namespace

void edit_line(Program& p, int column, int row, std::string& text, bool& cancelled, int width) {
  Console& c = p.console;
  c.console_window(column, row, column + width, row);
  c.console_clear();
  set_colours(p, p.colours.SelectColours);
  Field field(p, width + 1);
  const std::string original = text;
  int pos = static_cast<int>(text.size()) + 1;
  field.write_text(text, pos, 0);
  bool replace = true;
  cancelled = false;
  show_cursor(p);
  for (;;) {
    p.LastKey = c.console_read_key();
    const std::uint8_t k = p.LastKey;
    const int length = static_cast<int>(text.size());
    if (k == key::kExtended) {
      p.LastKey = c.console_read_key();
      if (p.LastKey == scan::kLeft) {
        if (pos > 1) {
          --pos;
          field.move_cursor(text, pos);
          replace = false;
        }
      } else if (p.LastKey == scan::kRight) {
        if (pos <= length) field.move_cursor(text, ++pos);
      } else if (p.LastKey == scan::kDel) {
        if (pos <= length) {
          text.erase(static_cast<std::size_t>(pos - 1), 1);
          field.write_text(text, pos, 1);
        }
      } else {
        beep(p);
      }
    } else if (k == key::kBackspace) {
      if (pos > 1) {
        text.erase(static_cast<std::size_t>(pos - 2), 1);
        --pos;
        field.write_text(text, pos, 1);
        replace = false;
      }
    } else if (k == key::kEsc) {
      text = original;
      cancelled = true;
      break;
    } else if (k == key::kEnter) {
      break;
    } else if (name_character(k)) {
      if (replace) {
        field.follow(1);
        field.clear();
        text.clear();
        pos = 1;
      }
      // A text of 80 characters (or a longer one it was given) takes no more: an insertion
      // never pushes a character off its end, so Enter acts on the whole text it shows.
      if (pos < kTypingLimit && text.size() < kMaxLineText) {
        text.insert(static_cast<std::size_t>(pos - 1), 1, static_cast<char>(k));
        ++pos;
        field.write_text(text, pos, 0);
      } else {
        beep(p);
      }
      replace = false;
    } else {
      beep(p);
    }
  }
  restore_colours(p);
  full_screen_window(p);
}

}  // namespace breko
