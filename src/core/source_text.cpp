/*
 * Edits the text by rearranging slot numbers in the order table, whose entries after the last line
 * are the free slots. Inserting takes the first free slot and deleting gives one back blanked, so
 * the table stays a permutation. Line numbers are not checked here; callers must pass valid ones.
 */
#include "core/source_text.h"

#include <algorithm>

namespace breko {

void SourceText::clear() {
  for (std::size_t i = 0; i < kMaxLines; ++i) {
    order_[i] = static_cast<std::uint8_t>(i);
    blank(static_cast<std::uint8_t>(i));
  }
  last_line_ = 0;
}

void SourceText::set_line_text(int i, std::string_view t) {
  LineText& s = slots_[order_[static_cast<std::size_t>(i)]];
  // The blanks go in before t is read, so t must not be a view of this same line.
  s.fill(' ');
  std::copy_n(t.begin(), std::min<std::size_t>(t.size(), kLineWidth), s.begin());
}

bool SourceText::insert_line(int pos) {
  if (last_line_ >= kLastLineIndex) return false;
  const std::uint8_t spare = order_[static_cast<std::size_t>(last_line_ + 1)];
  // Runs from the end down so no entry is overwritten before it is copied: inserting at 1 turns 0
  // 1 2 and spare 3 into 0 3 1 2.
  for (int j = last_line_; j >= pos; --j)
    order_[static_cast<std::size_t>(j + 1)] = order_[static_cast<std::size_t>(j)];
  ++last_line_;
  order_[static_cast<std::size_t>(pos)] = spare;
  blank(spare);
  return true;
}

void SourceText::delete_line(int pos) {
  if (last_line_ == 0 || pos == last_line_) {
    blank(order_[static_cast<std::size_t>(last_line_)]);
    return;
  }
  const std::uint8_t gone = order_[static_cast<std::size_t>(pos)];
  for (int j = pos; j < last_line_; ++j)
    order_[static_cast<std::size_t>(j)] = order_[static_cast<std::size_t>(j + 1)];
  order_[static_cast<std::size_t>(last_line_)] = gone;
  blank(gone);
  --last_line_;
}

int SourceText::text_end(int i) const {
  const std::string_view line = line_text(i);
  for (int p = kLineWidth; p >= 1; --p)
    if (line[static_cast<std::size_t>(p - 1)] != ' ') return p;
  return 0;
}

void clear_text(SourceText& text, EditorView& view) {
  text = SourceText{};
  view = EditorView{};
}

bool same_lines(const SourceText& a, const SourceText& b) {
  if (a.last_line() != b.last_line()) return false;
  for (int i = 0; i <= a.last_line(); ++i)
    if (a.line_text(i) != b.line_text(i)) return false;
  return true;
}

bool is_blank_text(const SourceText& text) {
  for (int i = 0; i <= text.last_line(); ++i)
    if (text.text_end(i) != 0) return false;
  return true;
}

}  // namespace breko
