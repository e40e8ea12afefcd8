/*
 * Runs the editor on scripted keys and compares text, view, screen and bells with what is
 * expected. Most of the behaviour sits in one table, where a case is loaded, edited and then
 * compared with the snapshot of the last key wait. Since edit adds an ESC, that snapshot shows the
 * screen after the case's own keys and before the editor closes. Full texts, Ctrl-K Esc, the
 * screen after leaving and stop marks have tests of their own. Recorded waits and the bell count
 * live in the fixture and carry over from run to run, so loops clear them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

// Its 22 letters leave no room, so one more character would have to push another out or be
// refused.
const std::string kFull = "ABCDEFGHIJKLMNOPQRSTUV";  // full to position 22

// One session in the editor: the state it starts from, the keys, and the state it must end in. An
// empty rows list leaves the column's contents unchecked, but text, view, cursor and bells are
// still compared.
struct EditorCase {
  const char* name;
  Lines text;
  EditorView view;
  std::vector<ScriptKey> keys;
  Lines text_after;
  // Serves twice: as the expected view, and as the source of the expected cursor position on the
  // screen.
  EditorView view_after;
  // Screen row -> its columns 1..23 without trailing blanks, as they stand at the last key.
  std::vector<std::pair<int, std::string>> rows;
  // Counted for this case alone. A case that leaves it out also demands that the editor stayed
  // silent.
  int bells = 0;
};

// Swaps `replaced` lines from `at_index` on for the replacement, which may differ in number. With
// numbered(20), index 15 and {"L", "16"}, "L16" goes and the result has 21 lines; index 9,
// {"L10L11"} and 2 gives 19. The range must lie within the text.
Lines with(Lines lines, int at_index, std::initializer_list<std::string> replacement,
           int replaced = 1) {
  const auto pos = lines.begin() + at_index;
  lines.erase(pos, pos + replaced);
  // The erase invalidates `pos`, so the place is worked out again from the index.
  lines.insert(lines.begin() + at_index, replacement);
  return lines;
}

// Right-aligns the number in three places, so the result fills the 23 columns exactly: 2 gives
// "Linie:  2  Mode: Indsæt", 201 would leave no blank after the colon.
std::string status(int line, bool insert = true) {
  std::string s = "Linie:" + std::string(line < 10 ? "  " : line < 100 ? " " : "") +
                  std::to_string(line);
  return s + (insert ? "  Mode: Indsæt" : "  Mode: Erstat");
}

// In the table first_line + cursor_row is the 0-based line, and the status line shows one more:
// at(1, 15, 0) is index 16, "Linie: 17".
TEST_F(EditorTest, KeysOnTheTextTheViewAndTheScreen) {
  const EditorCase cases[] = {
      {"Enter on the blank after HENT", {"HENT X"}, at(0, 0, 4), {Enter}, {"HENT", " X"},
       at(0, 1, 0), {{6, "HENT"}, {7, " X"}, {23, status(2)}}},
      {"Enter on display row 15 scrolls one line", numbered(20), at(0, 15, 1), {Enter},
       with(numbered(20), 15, {"L", "16"}), at(1, 15, 0),
       {{6, "L2"}, {20, "L"}, {21, "16"}, {23, status(17)}}},
      {"Enter and Ctrl-N do nothing in overwrite mode", {"HENT X"}, at(0, 0, 4, false),
       {Enter, CtrlN}, {"HENT X"}, at(0, 0, 4, false),
       {{6, "HENT X"}, {7, ""}, {23, status(1, false)}}},
      {"Ctrl-N splits and the cursor stays", {"HENT X", "STOP"}, at(0, 0, 4), {CtrlN},
       {"HENT", " X", "STOP"}, at(0, 0, 4), {{6, "HENT"}, {7, " X"}, {8, "STOP"}}},
      {"Del after the end joins at the cursor column", {"HENT", "X", "STOP"}, at(0, 0, 4),
       {Right, Right, Right, Del}, {"HENT   X", "STOP"}, at(0, 0, 7),
       {{6, "HENT   X"}, {7, "STOP"}, {8, ""}}},
      {"Del at the end of the last line does nothing", {"HENT", "STOP"}, at(0, 1, 4), {Del},
       {"HENT", "STOP"}, at(0, 1, 4), {{6, "HENT"}, {7, "STOP"}}},
      {"Backspace at column 0 of line 5 joins into line 4", {"A", "B", "C", "HENT", " X", "STOP"},
       at(0, 4, 0), {Backspace}, {"A", "B", "C", "HENT X", "STOP"}, at(0, 3, 4),
       {{9, "HENT X"}, {10, "STOP"}, {11, ""}, {23, status(4)}}},
      {"Backspace below a full line does nothing", {"A", "B", "C", kFull, "X"}, at(0, 4, 0),
       {Backspace}, {"A", "B", "C", kFull, "X"}, at(0, 4, 0), {{9, kFull}, {10, "X"}}},
      // The window shows lines 11..20 only; scrolling up by one moves it to line 5, and the
      // cursor's line, now on row 6, joins the line above it.
      {"Backspace on the top row of a short window", numbered(20), at(10, 0, 0), {Backspace},
       with(numbered(20), 9, {"L10L11"}, 2), at(4, 5, 3),
       {{6, "L5"}, {11, "L10L11"}, {12, "L12"}, {20, "L20"}, {21, ""}, {23, status(10)}}},
      {"Ctrl-Y on the last line blanks it", {"HENT", "STOP"}, at(0, 1, 3), {CtrlY}, {"HENT", ""},
       at(0, 1, 0), {{6, "HENT"}, {7, ""}, {23, status(2)}}},
      {"Ctrl-Y on another line moves the rest up", {"HENT", "ADD", "STOP"}, at(0, 0, 2), {CtrlY},
       {"ADD", "STOP"}, at(0, 0, 0), {{6, "ADD"}, {7, "STOP"}, {8, ""}}},
      {"Ctrl-K Y answered n keeps the text", {"HENT", "STOP"}, at(0, 1, 3),
       {CtrlK, code('Y'), code('n')}, {"HENT", "STOP"}, at(0, 1, 3),
       {{6, "HENT"}, {7, "STOP"}, {9, ""}, {12, ""}}, 1},
      {"Ctrl-K y answered j leaves one blank line and the mode", {"HENT", "STOP"},
       at(0, 1, 3, false), {CtrlK, code('y'), code('j')}, {""}, at(0, 0, 0, false),
       {{6, ""}, {7, ""}, {23, status(1, false)}}, 1},
      {"Ctrl-K Ctrl-Y asks too", {"HENT", "STOP"}, at(0, 1, 3), {CtrlK, CtrlY, code('J')}, {""},
       at(0, 0, 0), {{6, ""}, {7, ""}}, 1},
      {"Ctrl-K with another key does nothing, not even type it", {"HENT"}, at(0, 0, 4),
       {CtrlK, code('x')}, {"HENT"}, at(0, 0, 4), {{6, "HENT"}}},
      {"Ctrl-K swallows an extended key", {"A", "B"}, at(0, 0, 0), {CtrlK, Down}, {"A", "B"},
       at(0, 0, 0), {}},
      {"typing into a line full to position 22 beeps at column 0", {kFull}, at(0, 0, 0),
       {code('X')}, {kFull}, at(0, 0, 0), {{6, kFull}}, 1},
      {"TAB and codes above 127 are characters", {"HENT"}, at(0, 0, 0), {Tab, code(200)},
       {"\t\xC8HENT"}, at(0, 0, 2), {{6, "○╚HENT"}}},
      // A source file cannot hold them inside a line: saved and loaded again, the line would
      // come back split (LF) or the text cut there (Ctrl-Z).
      {"Ctrl-J and Ctrl-Z beep and stay out of the line", {"HENT X"}, at(0, 0, 4),
       {code(10), code(26), code('Y')}, {"HENTY X"}, at(0, 0, 5), {{6, "HENTY X"}}, 2},
      {"Ctrl-J and Ctrl-Z beep in overwrite mode too", {"HENT X"}, at(0, 0, 5, false),
       {code(26), code(10)}, {"HENT X"}, at(0, 0, 5, false), {{6, "HENT X"}}, 2},
      {"Ins switches to overwrite", {"HENT X"}, at(0, 0, 5), {Ins, code('Y')}, {"HENT Y"},
       at(0, 0, 6, false), {{6, "HENT Y"}, {23, status(1, false)}}},
      {"End on a blank line goes to column 0", {""}, at(0, 0, 5), {End}, {""}, at(0, 0, 0), {}},
      {"End after text ending at 10", {"A    B   C"}, at(0, 0, 0), {End}, {"A    B   C"},
       at(0, 0, 10), {}},
      {"Home", {"HENT X"}, at(0, 0, 5), {Home}, {"HENT X"}, at(0, 0, 0), {}},
      {"Right stops at 22", {"HENT"}, at(0, 0, 20), {Right, Right, Right}, {"HENT"},
       at(0, 0, 22), {}},
      {"Left stops at 0", {"HENT"}, at(0, 0, 1), {Left, Left}, {"HENT"}, at(0, 0, 0), {}},
      {"Down stops at the last line", {"A", "B"}, at(0, 1, 0), {Down}, {"A", "B"}, at(0, 1, 0),
       {}},
      {"Up stops at line 1", {"A", "B"}, at(0, 1, 0), {Up, Up}, {"A", "B"}, at(0, 0, 0), {}},
      {"Down on row 15 scrolls", numbered(20), at(0, 15, 0), {Down}, numbered(20), at(1, 15, 0),
       {{6, "L2"}, {21, "L17"}}},
      {"PgDn on a text of 16 lines keeps line 1 on top", numbered(16), at(0, 3, 1), {PgDn},
       numbered(16), at(0, 3, 1), {{6, "L1"}, {21, "L16"}}},
      {"PgDn stops at the end, PgUp goes back 15", numbered(40), at(0, 3, 1),
       {PgDn, PgDn, PgDn, PgUp}, numbered(40), at(9, 3, 1), {{6, "L10"}, {23, status(13)}}},
      {"Ctrl-E goes to the end of the text", numbered(30), at(5, 3, 2), {CtrlE}, numbered(30),
       at(14, 15, 3), {{6, "L15"}, {21, "L30"}, {23, status(30)}}},
      {"Ctrl-E on a short text stops on its last line", numbered(5), at(0, 0, 0), {CtrlE},
       numbered(5), at(0, 4, 2), {{6, "L1"}, {23, status(5)}}},
      {"Ctrl-B goes to the start", numbered(30), at(5, 3, 2), {CtrlE, CtrlB}, numbered(30),
       at(0, 0, 0), {{6, "L1"}, {23, status(1)}}},
  };
  for (const EditorCase& c : cases) {
    // All cases share one test, so a failure needs the name to tell which one it came from.
    SCOPED_TRACE(c.name);
    load(c.text, c.view);
    // Without this an editor that never waited would be judged by the previous case's last
    // snapshot.
    waits.clear();
    frontend.reset_bells();
    edit(c.keys);
    EXPECT_EQ(text_lines(), c.text_after);
    EXPECT_EQ(p.view, c.view_after);
    EXPECT_EQ(frontend.bells(), c.bells);
    // Has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(waits.empty());
    // The wait for the ESC that edit adds, so all the keys of the case have been handled.
    const Wait& last = waits.back();
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(last.column[static_cast<std::size_t>(row)], text) << "screen row " << row;
    EXPECT_TRUE(last.cursor_visible);
    EXPECT_EQ(last.cursor_x, c.view_after.cursor_col);
    // The text starts on screen row 6, counted from 1, while cursor_y counts from 0: cursor row 15
    // gives 20, which is screen row 21.
    EXPECT_EQ(last.cursor_y, 5 + c.view_after.cursor_row);
  }
}

// Both keys that split a line have to be refused with a message box and leave the text as it was.
TEST_F(EditorTest, AFullTextRefusesANewLineAndTheEditorStaysOpen) {
  for (const ScriptKey split : {Enter, CtrlN}) {
    load(numbered(kMaxLines), at(185, 15, 2));
    waits.clear();
    frontend.reset_bells();
    // The ESC closes the message box; the Right after it still reaches the editor.
    edit({split, Esc, Right});
    // One wait each for the split key, the box's Esc, Right, and the ESC added by edit. So
    // waits[1] shows the box and waits[3] the editor after Right.
    ASSERT_EQ(waits.size(), 4u);
    const Wait& box = waits[1];
    EXPECT_NE(box.rows[10].find("Ikke plads til flere"), std::string::npos) << box.rows[10];
    EXPECT_NE(box.rows[11].find("linier i editoren"), std::string::npos) << box.rows[11];
    EXPECT_NE(box.rows[12].find(" Tryk på ESC "), std::string::npos) << box.rows[12];
    EXPECT_EQ(text_lines(), numbered(kMaxLines));
    // Column 3 instead of 2 shows that Right was handled by the editor and not swallowed by the
    // box.
    EXPECT_EQ(p.view, at(185, 15, 3));
    EXPECT_EQ(frontend.bells(), 1);
    const Wait& after = waits[3];
    EXPECT_EQ(after.column[9], "L189") << "the box's rows show the text again";
    EXPECT_EQ(after.column[12], "L192");
    EXPECT_EQ(after.column[23], "Linie:201  Mode: Indsæt");
  }
}

TEST_F(EditorTest, CtrlKEscLeavesTheEditor) {
  load({"HENT", "STOP"}, at(0, 1, 2));
  // No ESC is added here, so the Esc after Ctrl-K has to end the run by itself.
  edit({CtrlK, Esc}, false);
  EXPECT_EQ(text_lines(), (Lines{"HENT", "STOP"}));
  EXPECT_EQ(p.view, at(0, 1, 2));
}

TEST_F(EditorTest, TitleHelpTextStatusAndCursorWhileEditingAndAfter) {
  load({"HENT X"}, at(0, 0, 3));
  // With no keys of its own the run reads just the added ESC, hence the single wait.
  edit({});
  ASSERT_EQ(waits.size(), 1u);
  const Wait& w = waits[0];
  EXPECT_NE(w.rows[1].find(" EDIT "), std::string::npos) << w.rows[1];
  EXPECT_EQ(w.rows[3], std::string(80, ' ')) << "the menu bar is empty";
  EXPECT_EQ(w.column[24], "ESC: exit Edit");
  // Cells lie row by row from 0, so 23 * kColumns is the start of screen row 24 and col - 1 the
  // column within it.
  for (int col = 1; col <= 23; ++col)
    EXPECT_EQ(w.cells[static_cast<std::size_t>(23 * kColumns + col - 1)].attr, 0x70) << col;
  EXPECT_EQ(w.cells[23 * kColumns + 23].attr, 0x07) << "column 24 of the help line";
  EXPECT_EQ(w.column[23], status(1));
  EXPECT_TRUE(w.cursor_visible);
  EXPECT_EQ(std::pair(w.cursor_x, w.cursor_y), std::pair(3, 5));

  // From here on the checks read the console itself, as the editor left it on returning.
  EXPECT_FALSE(console.screen().cursor_visible);
  EXPECT_EQ(console.console_window_corners(), WindowCorners{});
  EXPECT_EQ(row_text(console, 23, 1, 23), std::string(23, ' '));
  EXPECT_EQ(row_text(console, 23, 63, 79), "TAB: bin symb dec");
  EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
  EXPECT_EQ(console.cell(1, 24).attr, 0x07);
  EXPECT_EQ(row_text(console, 6, 1, 6), "HENT X") << "the text stays in its column";
}

// F9, or Ctrl-P without F-keys, sets and clears a stop mark: a bullet (07h) in column 23 beside
// its line, which goes where the line goes and scrolls with it.
TEST_F(EditorTest, StopMarksShowBesideTheirLines) {
  // The cursor stands on line index 2, which is screen row 8. Each edit below goes on from the
  // text and view the one before it left.
  load(numbered(20), at(0, 2, 0));
  // Reads the live console instead of the recorded waits, so it shows the marks as they stand
  // after the editor has returned.
  const auto bullets = [this] {
    std::vector<int> rows;
    for (int row = 6; row <= 21; ++row)
      if (console.cell(23, row).ch == 0x07) rows.push_back(row);
    return rows;
  };
  edit({F9});
  EXPECT_EQ(bullets(), std::vector<int>{8});
  EXPECT_TRUE(p.text.marked(2));
  EXPECT_EQ(console.cell(23, 8).attr, 0x07);
  // Up twice reaches index 0, where Enter at column 0 puts a blank line on top. The mark moves
  // from index 2 to 3, row 9, and the cursor to index 1.
  edit({Up, Up, Enter});  // a line put in above it
  EXPECT_EQ(bullets(), std::vector<int>{9});
  edit({Down, CtrlP});  // on line 2, the second key for the same
  EXPECT_EQ(bullets(), (std::vector<int>{8, 9}));
  // Removing index 0 moves the marks from 2 and 3 to 1 and 2.
  edit({CtrlB, CtrlY});  // the first line deleted
  EXPECT_EQ(bullets(), (std::vector<int>{7, 8}));
  // 21 lines less one is 20, so the last window starts at 20 - 16 = 4, below both marks.
  edit({CtrlE});  // scrolled to the end: 20 lines, the first four out of sight
  EXPECT_EQ(p.view.first_line, 4);
  EXPECT_TRUE(bullets().empty());
  // The second F9 on index 1 takes its mark away; the one on index 2 stays on row 8.
  edit({CtrlB, Down, F9});  // back at the top; line 1's mark cleared
  EXPECT_EQ(bullets(), (std::vector<int>{8}));
  edit({CtrlK, code('y'), code('j')});
  EXPECT_TRUE(bullets().empty()) << "Ctrl-K Y clears the marks with the text";
  EXPECT_FALSE(p.text.any_marked());
}

}  // namespace
}  // namespace breko::testing
