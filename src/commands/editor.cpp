// Edit: the line editor over the editor column. It keeps no state of its own; the text and the
// view outlive it, so the next Edit opens where this one was left.
#include <algorithm>
#include <cstdint>

#include "screen/editor_column.h"
#include "core/line_edits.h"
#include "screen/dialogs.h"
#include "commands/commands.h"
#include "screen/help_boxes.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr int kBottomRow = 15;

void place_cursor(Program& p) {
  p.console.console_goto(p.view.cursor_col + 1, p.view.cursor_row + 1);
}

void show_edit(Program& p, EditResult e) {
  switch (e.redraw) {
    case Redraw::kCursorRow: redraw_editor_line(p, p.view.cursor_row); break;
    case Redraw::kFromCursorRow: redraw_editor_from(p, p.view.cursor_row); break;
    case Redraw::kNothing: break;
  }
}

void tell_text_full(Program& p) {
  open_message_box(p, "", "Ikke plads til flere", "linier i editoren", " Tryk på ESC "_cp, false);
  wait_escape(p);
  // The ESC that closed the box must not also end the editor.
  p.LastKey = key::kSpace;
  close_message_box(p);
  select_editor_area(p);
}

// Enter (the cursor goes to the start of the new line) and Ctrl-N (it stays).
void split(Program& p, bool to_new_line) {
  if (!p.view.insert_mode) return;
  const EditResult e = split_line(p.text, p.view);
  if (e.refused) {
    tell_text_full(p);
    return;
  }
  show_edit(p, e);
  if (!to_new_line) return;
  p.view.cursor_col = 0;
  if (p.view.cursor_row < kBottomRow)
    ++p.view.cursor_row;
  else if (cursor_line(p.view) < p.text.last_line())
    scroll_editor(p, 1);
}

void backspace(Program& p) {
  EditorView& v = p.view;
  if (v.cursor_col == 0 && v.cursor_row == 0 && v.first_line > 0) {
    // Bring the line above onto the screen; the cursor stays on its own line, whose row may move
    // by more than one when the window showed fewer than 16 lines.
    const int line = cursor_line(v);
    scroll_editor(p, -1);
    v.cursor_row = static_cast<std::int16_t>(line - v.first_line);
  }
  show_edit(p, delete_before_cursor(p.text, v));
}

void delete_all(Program& p) {
  p.LastKey = p.console.console_read_key();
  if (p.LastKey == key::kExtended) {
    p.console.console_read_key();
    p.LastKey = key::kSpace;
  }
  // Any other key ends the command; an ESC here ends the editor too.
  if (p.LastKey != key::kCtrlY && p.LastKey != 'Y' && p.LastKey != 'y') return;
  hide_cursor(p);
  open_message_box(p, "", "Skal hele teksten i", "editoren slettes (j/n)? ", "", false);
  const bool yes = ask_yes_no(p);
  close_message_box(p);
  select_editor_area(p);
  if (yes) {
    delete_all_text(p.text, p.view);
    redraw_editor_from(p, 0);
  }
  show_cursor(p);
}

void typed(Program& p, char k) {
  const EditResult e = type_character(p.text, p.view, k);
  if (e.refused) beep(p);
  show_edit(p, e);
}

void extended_key(Program& p, std::uint8_t scan_code) {
  EditorView& v = p.view;
  const int line = cursor_line(v);
  switch (scan_code) {
    case scan::kF1:
      hide_cursor(p);
      toggle_editor_help(p);
      place_cursor(p);
      show_cursor(p);
      break;
    case scan::kUp:
      if (v.cursor_row > 0)
        --v.cursor_row;
      else
        scroll_editor(p, -1);
      break;
    case scan::kDown:
      if (line >= p.text.last_line()) break;
      if (v.cursor_row < kBottomRow)
        ++v.cursor_row;
      else
        scroll_editor(p, 1);
      break;
    case scan::kLeft:
      if (v.cursor_col > 0) --v.cursor_col;
      break;
    case scan::kRight:
      // Past the text is allowed, up to the cell after the 22nd character.
      if (v.cursor_col < kLineWidth) ++v.cursor_col;
      break;
    case scan::kHome: v.cursor_col = 0; break;
    case scan::kEnd: v.cursor_col = static_cast<std::int16_t>(p.text.text_end(line)); break;
    case scan::kPgUp: scroll_editor(p, -15); break;
    case scan::kPgDn: scroll_editor(p, 15); break;
    case scan::kIns: v.insert_mode = !v.insert_mode; break;
    case scan::kDel: show_edit(p, delete_at_cursor(p.text, v)); break;
    case scan::kF9: show_edit(p, toggle_stop_mark(p.text, v)); break;
    default: break;
  }
}

void ordinary_key(Program& p, std::uint8_t k) {
  EditorView& v = p.view;
  switch (k) {
    case key::kBackspace: backspace(p); break;
    case key::kEnter: split(p, true); break;
    case key::kCtrlN: split(p, false); break;
    case key::kCtrlY: show_edit(p, delete_cursor_line(p.text, v)); break;
    // F9's stand-in for a keyboard without F-keys.
    case key::kCtrlP: show_edit(p, toggle_stop_mark(p.text, v)); break;
    case key::kCtrlB:
      scroll_editor(p, -200);
      v.cursor_col = 0;
      v.cursor_row = 0;
      break;
    case key::kCtrlE:
      scroll_editor(p, 200);
      v.cursor_row = static_cast<std::int16_t>(std::min(kBottomRow, p.text.last_line()));
      v.cursor_col = static_cast<std::int16_t>(p.text.text_end(cursor_line(v)));
      break;
    case key::kCtrlK: delete_all(p); break;
    case key::kEsc: break;
    // Every other code is a character of the line, control codes and 128..255 included, but
    // for those a source file cannot hold inside a line: type_character refuses them.
    default: typed(p, static_cast<char>(k)); break;
  }
}

}  // namespace

void run_editor(Program& p) {
  clear_menu_bar(p);
  show_title(p, "EDIT");
  reverse_colours(p);
  write_at(p, 1, 24, "ESC: exit Edit         ");  // 23 cells: the editor column's width
  restore_colours(p);
  select_editor_area(p);
  draw_editor_status(p);
  show_cursor(p);
  do {
    place_cursor(p);
    p.LastKey = p.console.console_read_key();
    if (p.LastKey == key::kExtended) {
      p.LastKey = p.console.console_read_key();
      extended_key(p, p.LastKey);
    } else {
      ordinary_key(p, p.LastKey);
    }
    draw_editor_status(p);
    keep_for_recovery(p);
  } while (p.LastKey != key::kEsc);
  if (p.EditorHelpShown) toggle_editor_help(p);
  hide_cursor(p);
  clear_editor_status(p);
  full_screen_window(p);
  clear_help_line(p);
}

}  // namespace breko
