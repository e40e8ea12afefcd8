/*
 * Checks what each editing key does to the text, the cursor and the part of the screen to redraw.
 * A table gives the text and view before and after one edit; every edit is wrapped in the same
 * function type, so one loop can run them all on fresh copies. Separate tests cover a full text,
 * deleting everything, and stop marks, which are followed through a chain of edits where each step
 * builds on the one before.
 */
#include "core/line_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace breko {
namespace {

using Lines = std::vector<std::string>;

SourceText make_text(const Lines& lines) {
  SourceText t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) t.insert_line(static_cast<int>(i));
    t.set_line_text(static_cast<int>(i), lines[i]);
  }
  return t;
}

// The lines without their trailing blanks; every line is 22 characters by construction.
Lines lines_of(const SourceText& t) {
  Lines out;
  for (int i = 0; i <= t.last_line(); ++i) {
    std::string s(t.line_text(i));
    // On a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole string goes.
    // Only blanks are stripped: a TAB at the end stays and can be compared.
    s.erase(s.find_last_not_of(' ') + 1);
    out.push_back(s);
  }
  return out;
}

EditorView at(int first, int row, int col, bool insert = true) {
  return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(row),
          static_cast<std::int16_t>(col), insert};
}

using Edit = std::function<EditResult(SourceText&, EditorView&)>;

Edit typing(char k) {
  // The key is captured by value, since the returned function is called after typing() has ended.
  return [k](SourceText& t, EditorView& v) { return type_character(t, v, k); };
}
const Edit kDel = delete_at_cursor;
const Edit kBackspace = delete_before_cursor;
// split_line also accepts a temporary view, so it cannot move the caller's cursor; the split cases
// expect the view unchanged.
const Edit kSplit = [](SourceText& t, EditorView& v) { return split_line(t, v); };
const Edit kDeleteLine = delete_cursor_line;

// The first value says which rows to draw again and the second whether the key was refused. Edits
// that move lines up or down need the rows from the cursor's row on, others just the one row. The
// row to draw is the cursor's row after the edit, as when Backspace has moved it up to the line
// above.
constexpr EditResult kLine{Redraw::kCursorRow, false};
constexpr EditResult kFrom{Redraw::kFromCursorRow, false};
constexpr EditResult kNone{Redraw::kNothing, false};
constexpr EditResult kBell{Redraw::kCursorRow, true};

// text and view are the state before the edit; the three last fields are what it must leave and
// return. Lines in text_after are written without trailing blanks, because lines_of strips them.
struct EditCase {
  const char* name;
  Lines text;
  EditorView view;
  Edit edit;
  Lines text_after;
  EditorView view_after;
  EditResult result;
};

// The 22 letters A to V; the first 21 of them leave one blank at the end, which an insert can push
// out.
const std::string kFull = "ABCDEFGHIJKLMNOPQRSTUV";  // full to position 22

// Columns run from 0 to 22, and 22 is the place after the last character, where typing is refused
// in both modes.
TEST(LineEdits, TheRulesOnTheTextAndTheCursor) {
  // A join keeps what fits in 22 positions: with the cursor at column 10, 12 characters of
  // "0123456789012345" are kept and "2345" is lost. If the line above is full there is no room, so
  // Backspace does nothing rather than lose the whole line.
  const EditCase cases[] = {
      {"insert pushes the rest right", {"HENTX"}, at(0, 0, 4), typing(' '), {"HENT X"},
       at(0, 0, 5), kLine},
      {"insert drops the blank at position 22", {kFull.substr(0, 21)}, at(0, 0, 0), typing('X'),
       {"X" + kFull.substr(0, 21)}, at(0, 0, 1), kLine},
      {"insert into a full line is refused at column 0", {kFull}, at(0, 0, 0), typing('X'),
       {kFull}, at(0, 0, 0), kBell},
      {"insert at column 22 is refused", {"HENT"}, at(0, 0, 22), typing('X'), {"HENT"},
       at(0, 0, 22), kBell},
      {"overwrite replaces the 22nd character", {kFull}, at(0, 0, 21, false), typing('x'),
       {kFull.substr(0, 21) + "x"}, at(0, 0, 22, false), kLine},
      {"overwrite at column 22 is refused", {kFull}, at(0, 0, 22, false), typing('x'), {kFull},
       at(0, 0, 22, false), kBell},
      {"overwrite past the text keeps the blanks before", {"HENT"}, at(0, 0, 6, false),
       typing('X'), {"HENT  X"}, at(0, 0, 7, false), kLine},
      {"a control code is a character", {"HENT"}, at(0, 0, 4), typing('\t'), {"HENT\t"},
       at(0, 0, 5), kLine},
      {"Del on the text closes the gap", {"HENTT X"}, at(0, 0, 3), kDel, {"HENT X"}, at(0, 0, 3),
       kLine},
      {"Del at column 22 changes nothing", {kFull, "NEXT"}, at(0, 0, 22), kDel, {kFull, "NEXT"},
       at(0, 0, 22), kLine},
      {"Del past the text joins at the cursor column", {"HENT", "X", "STOP"}, at(0, 0, 7), kDel,
       {"HENT   X", "STOP"}, at(0, 0, 7), kFrom},
      {"Del joins what fits and loses the rest", {"ABCDEFGHIJ", "0123456789012345", "STOP"},
       at(0, 0, 10), kDel, {"ABCDEFGHIJ012345678901", "STOP"}, at(0, 0, 10), kFrom},
      // The joined line goes through delete_line, which only blanks the last line.
      {"Del joining the last line leaves it blank", {"HENT", "X"}, at(0, 0, 5), kDel,
       {"HENT X", ""}, at(0, 0, 5), kFrom},
      {"Del after the end of the last line does nothing", {"HENT", "STOP"}, at(0, 1, 4), kDel,
       {"HENT", "STOP"}, at(0, 1, 4), kNone},
      {"Backspace removes the character left of the cursor", {"HENTT X"}, at(0, 0, 5),
       kBackspace, {"HENT X"}, at(0, 0, 4), kLine},
      {"Backspace past the text moves the cursor only", {"HENT"}, at(0, 0, 9), kBackspace,
       {"HENT"}, at(0, 0, 8), kLine},
      {"Backspace at column 0 joins onto the text above", {"A", "HENT", " X", "STOP"},
       at(0, 2, 0), kBackspace, {"A", "HENT X", "STOP"}, at(0, 1, 4), kFrom},
      {"Backspace joins what fits and loses the rest", {"ABCDEFGHIJ", "0123456789012345"},
       at(0, 1, 0), kBackspace, {"ABCDEFGHIJ012345678901", ""}, at(0, 0, 10), kFrom},
      {"Backspace below a full line does nothing", {kFull, "X"}, at(0, 1, 0), kBackspace,
       {kFull, "X"}, at(0, 1, 0), kNone},
      {"Backspace on the top row waits for the caller's scroll", {"A", "B"}, at(1, 0, 0),
       kBackspace, {"A", "B"}, at(1, 0, 0), kNone},
      {"split at the cursor, which stays", {"HENT X"}, at(0, 0, 4), kSplit, {"HENT", " X"},
       at(0, 0, 4), kFrom},
      {"split at column 0 moves the whole line down", {"HENT", "STOP"}, at(0, 0, 0), kSplit,
       {"", "HENT", "STOP"}, at(0, 0, 0), kFrom},
      {"split at column 22 opens a blank line", {kFull}, at(0, 0, 22), kSplit, {kFull, ""},
       at(0, 0, 22), kFrom},
      {"Ctrl-Y removes a line and goes to column 0", {"A", "B", "C"}, at(0, 1, 1), kDeleteLine,
       {"A", "C"}, at(0, 1, 0), kFrom},
      {"Ctrl-Y on the last line only blanks it", {"A", "B"}, at(0, 1, 1), kDeleteLine,
       {"A", ""}, at(0, 1, 0), kFrom},
  };
  for (const EditCase& c : cases) {
    SourceText text = make_text(c.text);
    EditorView view = c.view;
    // The edit changes text and view in place, so it works on copies and the case still holds the
    // state before.
    const EditResult result = c.edit(text, view);
    EXPECT_EQ(lines_of(text), c.text_after) << c.name;
    EXPECT_EQ(view, c.view_after) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST(LineEdits, SplitOnAFullTextChangesNothing) {
  Lines lines;
  for (int i = 1; i <= kMaxLines; ++i) lines.push_back("L" + std::to_string(i));
  const SourceText before = make_text(lines);
  SourceText text = before;
  const EditResult result = split_line(text, at(185, 15, 1));
  EXPECT_TRUE(result.refused);
  EXPECT_EQ(result.redraw, Redraw::kNothing);
  EXPECT_EQ(text, before);
}

// The view starts scrolled down by one line, so the first line shown must go back to 0 along with
// row and column.
TEST(LineEdits, DeleteAllLeavesOneBlankLineAndKeepsTheTypingMode) {
  for (const bool insert : {true, false}) {
    SourceText text = make_text({"HENT X", "STOP", "X: 5"});
    EditorView view = at(1, 1, 3, insert);
    delete_all_text(text, view);
    EXPECT_EQ(text, SourceText{});
    EXPECT_EQ(view, at(0, 0, 0, insert));
  }
}

// Stop marks belong to their line: they move as lines go in and out above them, go with a
// deleted line, and follow a line's text when it is split off whole or joined.
TEST(LineEdits, StopMarksMoveWithTheirLines) {
  const auto marks = [](const SourceText& t) {
    std::vector<int> v;
    for (int i = 0; i <= t.last_line(); ++i)
      if (t.marked(i)) v.push_back(i);
    return v;
  };
  SourceText text = make_text({"HENT X", "ADD X", "STOP"});
  toggle_stop_mark(text, at(0, 1, 0));
  EXPECT_EQ(marks(text), std::vector<int>{1});

  split_line(text, at(0, 0, 6));  // Enter at the end of line 0: a blank line below it
  EXPECT_EQ(marks(text), std::vector<int>{2});
  split_line(text, at(0, 2, 0));  // Enter at the start of the marked line: its text moves down
  EXPECT_EQ(marks(text), std::vector<int>{3});
  EXPECT_EQ(text.line_text(3).substr(0, 5), "ADD X");
  split_line(text, at(0, 3, 3));  // in the middle: the mark stays with the first part
  EXPECT_EQ(marks(text), std::vector<int>{3});
  EditorView view = at(0, 4, 0);
  delete_before_cursor(text, view);  // joined again
  EXPECT_EQ(marks(text), std::vector<int>{3});
  view = at(0, 1, 0);
  delete_cursor_line(text, view);
  EXPECT_EQ(marks(text), std::vector<int>{2});
  view = at(0, 2, 0);
  delete_cursor_line(text, view);
  EXPECT_TRUE(marks(text).empty()) << "a deleted line takes its mark";
  // The text is now HENT X, two blank lines and STOP, which the comparison further down relies on.
  text.insert_line(1);
  EXPECT_TRUE(marks(text).empty()) << "a new line in the freed slot has none";

  toggle_stop_mark(text, at(0, 0, 0));
  toggle_stop_mark(text, at(0, 0, 0));
  EXPECT_FALSE(text.any_marked()) << "the key clears what it set";
  toggle_stop_mark(text, at(0, 0, 0));
  EXPECT_TRUE(same_lines(text, make_text({"HENT X", "", "", "STOP"}))) << "marks change no text";
  EditorView all = at(0, 0, 0);
  delete_all_text(text, all);
  EXPECT_FALSE(text.any_marked()) << "Ctrl-K Y";
}

}  // namespace
}  // namespace breko
