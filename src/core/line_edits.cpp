#include "core/line_edits.h"

#include <string>

namespace breko {

namespace {

// A copy, since writing a line back overwrites the slot a line_text view points into. Writing
// back goes through set_line_text, whose cut to 22 characters and blank padding finish every
// edit below: what moves past position 22 is lost, and freed positions become blanks.
std::string line_copy(const SourceText& text, int i) { return std::string(text.line_text(i)); }

void remove_character(SourceText& text, int line, int col) {
  std::string s = line_copy(text, line);
  s.erase(static_cast<std::size_t>(col), 1);
  text.set_line_text(line, s);
}

// Line `into` := its first n characters followed by line into + 1, which goes. The joined
// line keeps a stop mark either of the two had.
void join_next_line(SourceText& text, int into, int n) {
  std::string s = line_copy(text, into).substr(0, static_cast<std::size_t>(n));
  s += text.line_text(into + 1);
  const bool marked = text.marked(into) || text.marked(into + 1);
  text.set_line_text(into, s);
  text.delete_line(into + 1);
  text.set_mark(into, marked);
}

}  // namespace

EditResult type_character(SourceText& text, EditorView& view, char k) {
  const int line = cursor_line(view);
  const auto col = static_cast<std::size_t>(view.cursor_col);
  std::string s = line_copy(text, line);
  // In insert mode the blank at position 22 is what makes room; a line full to there takes
  // nothing, wherever the cursor is.
  const bool fits = view.cursor_col < kLineWidth && (!view.insert_mode || s.back() == ' ');
  if (!fits || !fits_in_source_line(k)) return {Redraw::kCursorRow, true};
  if (view.insert_mode)
    s.insert(col, 1, k);
  else
    s[col] = k;
  text.set_line_text(line, s);
  ++view.cursor_col;
  return {Redraw::kCursorRow, false};
}

EditResult delete_at_cursor(SourceText& text, EditorView& view) {
  const int line = cursor_line(view);
  if (text.text_end(line) > view.cursor_col || view.cursor_col == kLineWidth) {
    if (view.cursor_col < kLineWidth) remove_character(text, line, view.cursor_col);
    return {Redraw::kCursorRow, false};
  }
  if (line == text.last_line()) return {};
  join_next_line(text, line, view.cursor_col);
  return {Redraw::kFromCursorRow, false};
}

EditResult delete_before_cursor(SourceText& text, EditorView& view) {
  const int line = cursor_line(view);
  if (view.cursor_col > 0) {
    remove_character(text, line, view.cursor_col - 1);
    --view.cursor_col;
    return {Redraw::kCursorRow, false};
  }
  if (view.cursor_row == 0) return {};
  const int end_above = text.text_end(line - 1);
  if (end_above == kLineWidth) return {};
  join_next_line(text, line - 1, end_above);
  --view.cursor_row;
  view.cursor_col = static_cast<std::int16_t>(end_above);
  return {Redraw::kFromCursorRow, false};
}

EditResult split_line(SourceText& text, const EditorView& view) {
  const int line = cursor_line(view);
  if (!text.insert_line(line + 1)) return {Redraw::kNothing, true};
  const std::string s = line_copy(text, line);
  const auto col = static_cast<std::size_t>(view.cursor_col);
  text.set_line_text(line + 1, s.substr(col));
  text.set_line_text(line, s.substr(0, col));
  // A split before the line's first character moves its whole text down: its stop mark goes
  // along (Enter at the start of a line puts a blank line above it).
  if (text.marked(line) && text.text_end(line) == 0 && text.text_end(line + 1) != 0) {
    text.set_mark(line, false);
    text.set_mark(line + 1, true);
  }
  return {Redraw::kFromCursorRow, false};
}

EditResult delete_cursor_line(SourceText& text, EditorView& view) {
  text.delete_line(cursor_line(view));
  view.cursor_col = 0;
  return {Redraw::kFromCursorRow, false};
}

EditResult toggle_stop_mark(SourceText& text, const EditorView& view) {
  const int line = cursor_line(view);
  text.set_mark(line, !text.marked(line));
  return {Redraw::kCursorRow, false};
}

void delete_all_text(SourceText& text, EditorView& view) {
  const bool insert_mode = view.insert_mode;
  clear_text(text, view);
  view.insert_mode = insert_mode;
}

}  // namespace breko
