/*
 * Brings the program up in the FILE menu on real files and turns each key wait into text that
 * tests can compare. SetUp installs the recorder after start_up has used its key, so the waits
 * belong to the commands. messages relies on box_waits to merge the waits of one box, and on
 * message to cut the wording out of its frame.
 */
#include "file_command_fixture.h"

#include "screen/editor_column.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/screen_assert.h"
#include "support/text_helpers.h"

namespace breko::testing {

namespace {
}  // namespace

bool WaitShot::message_box() const {
  return box_corner.ch == 0xC9;
}  // "╔"

std::string WaitShot::message() const {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const auto end = box.find('\n', start);
    rows.push_back(box.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Rows 10 and 11 between the two "║" of the frame (three bytes each in UTF-8).
  const auto inner = [&](std::size_t r) {
    const std::string& row = rows.at(r);
    const auto left = row.find("║");
    const auto right = row.rfind("║");
    return trimmed(row.substr(left + 3, right - left - 3));
  };
  const std::string second = inner(2);
  return second.empty() ? inner(1) : inner(1) + " | " + second;
}

void FileCommandTest::SetUp() {
  ASSERT_FALSE(tree.path().empty());
  frontend.script(Space);
  start_up(p);
  frontend.on_wait = [this](const Console& c) {
    waits.push_back({row_text(c, 4), row_text(c, 6, 6, 40), region_text(c, 6, 9, 39, 12),
                     region_text(c, 1, 7, 44, 21), row_text(c, 24), c.cell(7, 9)});
  };
  p.CurrentMenu = kFileMenu;
  draw_menu(p);
  clear_status(p);
  show_help_line(p, "ESC: retur til hovedmenu");
}

std::vector<WaitShot> FileCommandTest::box_waits() const {
  std::vector<WaitShot> out;
  bool in_box = false;
  for (const WaitShot& w : waits) {
    // A box reading several keys gives equal snapshots in a row. It counts as new when no box
    // stood there at the wait before, or when its contents differ.
    if (w.message_box() && (!in_box || out.back().box != w.box)) out.push_back(w);
    in_box = w.message_box();
  }
  return out;
}

std::vector<std::string> FileCommandTest::messages() const {
  std::vector<std::string> out;
  for (const WaitShot& w : box_waits()) out.push_back(w.message());
  return out;
}

// relative_path drops the root, so a tree at /tmp/x with "SUB" gives C:\tmp\x\SUB.
std::string FileCommandTest::dos(const std::string& relative) const {
  std::string text = "C:";
  for (const auto& part : tree.path().relative_path())
    if (!part.empty()) text += "\\" + part.string();
  if (!relative.empty()) text += "\\" + relative;
  return cp865::from_utf8(text);
}

void FileCommandTest::fill_text(int lines) {
  for (int i = 0; i < lines; ++i) {
    if (i > 0) p.text.insert_line(i);
    p.text.set_line_text(i, "HENT " + std::to_string(i));
  }
  p.SavedText = p.text;  // as if loaded: replacing it asks nothing
}

}  // namespace breko::testing

namespace breko::testing {

void FileCommandTest::redraw_screen() {
  draw_main_screen(p);
  select_editor_area(p);
  // Needs the editor area selected, and the full screen back before the menu is drawn.
  redraw_editor_from(p, 0);
  full_screen_window(p);
  draw_menu(p);
  clear_status(p);
}

}  // namespace breko::testing
