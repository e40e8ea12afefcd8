// The pupil's program: up to 201 lines of exactly 22 characters, held in fixed slots with a
// separate order table, so inserting or deleting a line moves slot numbers, never line text.
// Pure: nothing here draws.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace breko {

inline constexpr int kLineWidth = 22;
inline constexpr int kMaxLines = 201;
inline constexpr int kLastLineIndex = kMaxLines - 1;

using LineText = std::array<char, kLineWidth>;

// Invariants: `order` is a permutation of 0..200; lines 0..last_line are the text and the slots
// order[last_line + 1 .. 200] are free and hold 22 blanks; there is always at least one line.
class SourceText {
 public:
  SourceText() { clear(); }

  std::string_view line_text(int i) const {
    const LineText& s = slots_[order_[static_cast<std::size_t>(i)]];
    return {s.data(), s.size()};
  }
  // The first 22 characters of t, padded with blanks.
  void set_line_text(int i, std::string_view t);
  void set_last_line(int n) { last_line_ = static_cast<std::int16_t>(n); }
  int last_line() const { return last_line_; }
  // Puts a blank line in at pos (0..last_line+1); false and no change when the text is full.
  bool insert_line(int pos);
  // Removes line pos; the last line is only blanked, so the text keeps at least one line.
  void delete_line(int pos);
  // The 1-based position of the last non-blank character of line i; 0 for a blank line.
  int text_end(int i) const;

  // Stop marks belong to a line, not to its place: they are kept by slot, so inserting and
  // deleting lines carries them along. A line put in or deleted has none. No source file holds
  // them.
  bool marked(int i) const { return marks_[order_[static_cast<std::size_t>(i)]]; }
  void set_mark(int i, bool on) { marks_[order_[static_cast<std::size_t>(i)]] = on; }
  bool any_marked() const { return marks_.any(); }

  // For invariant checks.
  const std::array<std::uint8_t, kMaxLines>& order() const { return order_; }
  std::string_view slot(int s) const {
    return {slots_[static_cast<std::size_t>(s)].data(), kLineWidth};
  }
  bool operator==(const SourceText&) const = default;

 private:
  void clear();
  void blank(std::uint8_t slot) {
    slots_[slot].fill(' ');
    marks_[slot] = false;
  }

  std::array<LineText, kMaxLines> slots_;
  std::bitset<kMaxLines> marks_;  // by slot; a free slot has none
  std::array<std::uint8_t, kMaxLines> order_;
  std::int16_t last_line_ = 0;
};

struct EditorView {
  std::int16_t first_line = 0;  // the line on the editor's top display row
  std::int16_t cursor_row = 0;  // 0..15; the cursor is on line first_line + cursor_row
  std::int16_t cursor_col = 0;  // 0..22; 22 is the place after the 22nd character
  bool insert_mode = true;
  bool operator==(const EditorView&) const = default;
};

// Empties the text (one blank line, order[i] = i) and resets the view to its start.
void clear_text(SourceText& text, EditorView& view);

// The same lines in the same order, wherever the slots hold them (operator== compares slots).
bool same_lines(const SourceText& a, const SourceText& b);
// No line holds anything but blanks: nothing a pupil wrote is in it.
bool is_blank_text(const SourceText& text);

}  // namespace breko
