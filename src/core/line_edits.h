// The line editor's rules for changing the text at the cursor. Pure: each edit changes the
// SourceText and the cursor, and names the display rows that must be drawn again. None of them
// scrolls the window; where a key also scrolls, the caller does it with the editor column's
// scroll rule, before or after the edit as the key needs.
#pragma once

#include <cstdint>

#include "core/source_text.h"

namespace breko {

// Display rows to draw again, counted from the cursor's row as it stands after the edit.
enum class Redraw : std::uint8_t { kNothing, kCursorRow, kFromCursorRow };

struct EditResult {
  Redraw redraw = Redraw::kNothing;
  // A typed character that does not fit (the bell), or a split refused by a full text.
  bool refused = false;
  bool operator==(const EditResult&) const = default;
};

// The line the cursor stands on.
constexpr int cursor_line(const EditorView& v) { return v.first_line + v.cursor_row; }

// Whether a source file can hold `k` inside a line: a CR or LF would end the line there when
// the file is read again, and a Ctrl-Z the whole file.
constexpr bool fits_in_source_line(char k) { return k != '\r' && k != '\n' && k != '\x1A'; }

// A typed key code as a character: inserted or written over as the view's mode says. Refused
// (nothing changes) when it does not fit, at the end of the line or in the file format.
EditResult type_character(SourceText& text, EditorView& view, char k);

// Del: removes the character under the cursor; after the end of the text it joins the next line
// on at the cursor column, keeping the blanks between.
EditResult delete_at_cursor(SourceText& text, EditorView& view);

// Backspace: removes the character left of the cursor; at column 0 it joins the line to the end
// of the text of the line above, which must be on the screen: on the top row the caller scrolls
// first.
EditResult delete_before_cursor(SourceText& text, EditorView& view);

// Enter and Ctrl-N: the part of the line from the cursor on becomes a new line below it. The
// cursor stays; refused when the text already has its 201 lines.
EditResult split_line(SourceText& text, const EditorView& view);

// Ctrl-Y: removes the cursor's line (the last line is only blanked) and goes to column 0.
EditResult delete_cursor_line(SourceText& text, EditorView& view);

// F9 and Ctrl-P: sets or clears the stop mark of the cursor's line.
EditResult toggle_stop_mark(SourceText& text, const EditorView& view);

// Ctrl-K Y answered yes: one blank line, the cursor at its start, the typing mode as it was.
void delete_all_text(SourceText& text, EditorView& view);

}  // namespace breko
