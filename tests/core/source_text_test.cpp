/*
 * Exercises the text of at most 201 lines through its editing calls: set, insert, delete and
 * clear. Lines are reached through an order table that maps positions to slots, and a shared check
 * confirms after edits that this table is intact and the free slots are blank. A long random run
 * compares the text with a simple list that follows the same rules.
 */
#include "core/source_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace breko {
namespace {

std::string line(std::string s) {
  s.resize(kLineWidth, ' ');
  return s;
}

// Two rules must hold after an edit: each of the 201 slots occurs once in the order table, so no
// line is lost or shared, and slots beyond the last line are blank.
void expect_invariants(const SourceText& t) {
  std::vector<int> seen(kMaxLines, 0);
  for (const auto s : t.order()) ++seen[s];
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }))
      << "order is a permutation";
  // These stop the function first, so the loop below never starts from a last line outside the
  // table.
  ASSERT_GE(t.last_line(), 0);
  ASSERT_LE(t.last_line(), kLastLineIndex);
  for (int i = t.last_line() + 1; i < kMaxLines; ++i)
    EXPECT_EQ(t.slot(t.order()[static_cast<std::size_t>(i)]), line("")) << "free slot " << i;
}

// Lines are set before the last line is raised to cover them. At least one line is needed, since
// the last index is the count less one.
SourceText text_of(std::initializer_list<const char*> lines) {
  SourceText t;
  int i = 0;
  for (const char* l : lines) t.set_line_text(i++, l);
  t.set_last_line(i - 1);
  return t;
}

TEST(SourceText, ClearedTextIsOneBlankLineAndTheViewStarts) {
  SourceText t = text_of({"HENT X", "STOP"});
  EditorView v{3, 2, 5, false};
  // Clearing also puts the order table back to 0, 1, 2 and so on, not just the contents, and
  // returns the view to its defaults.
  clear_text(t, v);
  EXPECT_EQ(t.last_line(), 0);
  EXPECT_EQ(t.line_text(0), line(""));
  EXPECT_EQ(t.text_end(0), 0);
  EXPECT_EQ(v, EditorView{});
  EXPECT_TRUE(v.insert_mode);
  for (int i = 0; i < kMaxLines; ++i) EXPECT_EQ(t.order()[static_cast<std::size_t>(i)], i);
}

TEST(SourceText, SetLineTextCutsAndPads) {
  SourceText t;
  t.set_line_text(0, "123456789012345678901234567890");
  EXPECT_EQ(t.line_text(0), "1234567890123456789012");
  // The shorter text must overwrite the whole line; otherwise digits from the earlier one would
  // remain behind "abcde".
  t.set_line_text(0, "abcde");
  EXPECT_EQ(t.line_text(0), line("abcde"));
}

TEST(SourceText, DeleteLineBlanksTheLastLineAndRemovesOthers) {
  SourceText one = text_of({"X"});
  one.delete_line(0);
  EXPECT_EQ(one.last_line(), 0);
  EXPECT_EQ(one.line_text(0), line(""));

  SourceText t = text_of({"a", "b", "c", "d", "e"});
  // Deleting the last line blanks it and keeps the count, so index 4 stays. Deleting index 2 takes
  // "c" out and moves the rest up, leaving "a", "b", "d" and a blank line.
  t.delete_line(4);
  EXPECT_EQ(t.last_line(), 4);
  EXPECT_EQ(t.line_text(4), line(""));
  t.delete_line(2);
  EXPECT_EQ(t.last_line(), 3);
  EXPECT_EQ(t.line_text(2), line("d"));
  EXPECT_EQ(t.line_text(3), line(""));
  expect_invariants(t);
}

TEST(SourceText, InsertLineAppendsAndStopsAt201Lines) {
  SourceText t = text_of({"a", "b"});
  ASSERT_TRUE(t.insert_line(2));
  EXPECT_EQ(t.last_line(), 2);
  EXPECT_EQ(t.line_text(2), line(""));
  while (t.last_line() < 199) ASSERT_TRUE(t.insert_line(0));
  // Now 201 lines, the limit. The next insertion must be refused and leave the text exactly as the
  // copy.
  ASSERT_TRUE(t.insert_line(1));  // 200 lines: one more fits
  const SourceText full = t;
  EXPECT_FALSE(t.insert_line(0));
  EXPECT_EQ(t, full);
  expect_invariants(t);
}

TEST(SourceText, TextEndFindsTheLastNonBlank) {
  // The result is the number of characters up to the last non-blank, with leading blanks counted:
  // "  HENT X   " gives 8.
  SourceText t = text_of({"                     X", "X", "  HENT X   "});
  EXPECT_EQ(t.text_end(0), 22);
  EXPECT_EQ(t.text_end(1), 1);
  EXPECT_EQ(t.text_end(2), 8);
}

// A model of the text as a plain list of lines, driven alongside the real one.
TEST(SourceText, InvariantsHoldUnderALongRandomSequence) {
  // A fixed seed makes the sequence repeatable, so a failing step can be met again.
  std::mt19937 rng(2026);
  SourceText t;
  std::vector<std::string> model{line("")};
  for (int step = 0; step < 20000; ++step) {
    const int last = static_cast<int>(model.size()) - 1;
    // Phases that grow and shrink the text, so both the full and the one-line text are met.
    const bool growing = (step / 2500) % 2 == 0;
    const auto roll = rng() % 10;
    // Four rolls in ten go the way of the phase, two the other way, and four set a line. Over 2500
    // steps that is about 500 lines net, more than the 201 needed to reach either limit.
    switch (roll < 4 ? (growing ? 0 : 1) : roll < 6 ? (growing ? 1 : 0) : 2) {
      case 0: {
        // Positions run to one past the last line, which appends.
        const int pos = static_cast<int>(rng() % static_cast<unsigned>(last + 2));
        const bool ok = t.insert_line(pos);
        EXPECT_EQ(ok, last < kLastLineIndex);
        if (ok) model.insert(model.begin() + pos, line(""));
        break;
      }
      case 1: {
        const int pos = static_cast<int>(rng() % static_cast<unsigned>(last + 1));
        t.delete_line(pos);
        // The model copies the rule that the last line is blanked and not removed, so it never
        // becomes empty.
        if (pos == last)
          model[static_cast<std::size_t>(pos)] = line("");
        else
          model.erase(model.begin() + pos);
        break;
      }
      default: {
        const int pos = static_cast<int>(rng() % static_cast<unsigned>(last + 1));
        const std::string s = "L" + std::to_string(step);
        t.set_line_text(pos, s);
        model[static_cast<std::size_t>(pos)] = line(s);
        break;
      }
    }
    // This ends the test at the first difference in length, before positions drawn from the model
    // stop fitting the text.
    ASSERT_EQ(t.last_line(), static_cast<int>(model.size()) - 1);
    if (step % 500 == 0) expect_invariants(t);
  }
  for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(t.line_text(static_cast<int>(i)), model[i]);
  expect_invariants(t);
}

}  // namespace
}  // namespace breko
