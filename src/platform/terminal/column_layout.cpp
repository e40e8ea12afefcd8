#include "platform/terminal/column_layout.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace breko::terminal {

namespace {

constexpr std::uint8_t kFirstStrip = 224;  // the binary digit strips: 224..227, 228..231, 232..235

// A nibble of a binary field: its first grid column (1-based) and whether its extra column
// comes first.
struct GroupPlace {
  int first = 0;
  bool extra_first = false;
};

// The nibbles of all the fields, left to right, each once (fields may overlap).
std::vector<GroupPlace> group_places(BinaryFields fields) {
  std::vector<int> firsts;
  for (const BinaryField& f : fields)
    for (int c = f.first_column; c + 2 < f.first_column + f.cells; c += 3) firsts.push_back(c);
  std::sort(firsts.begin(), firsts.end());
  firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
  std::vector<GroupPlace> places;
  for (const int first : firsts) {
    const bool before_field = std::any_of(fields.begin(), fields.end(), [&](const BinaryField& f) {
      return f.first_column == first + 3;
    });
    places.push_back({first, before_field});
  }
  return places;
}

constexpr char32_t kLine = U'─';
constexpr char32_t kDoubleLine = U'═';

bool is_horizontal_line(char32_t c) { return c == kLine || c == kDoubleLine; }

// Box lines that run down or meet there: they must stand in the same column in every row.
bool is_fixed_character(char32_t c) { return c >= 0x2500 && c <= 0x257F && !is_horizontal_line(c); }

}  // namespace

ColumnLayout ColumnLayout::narrow() {
  ColumnLayout l;
  for (int x = 0; x < kColumns; ++x) {
    l.start_[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x);
    l.group_[static_cast<std::size_t>(x)] = -1;
  }
  return l;
}

ColumnLayout ColumnLayout::wide(BinaryFields fields) {
  const std::vector<GroupPlace> groups = group_places(fields);
  ColumnLayout l = narrow();
  assert(groups.size() <= l.groups_.size());
  int shift = 0;
  std::size_t g = 0;
  for (int x = 0; x < kColumns; ++x) {
    if (g < groups.size() && x == groups[g].first - 1) {
      Group& group = l.groups_[g];
      group.first_cell = x;
      group.first_column = x + shift;
      group.extra_column = group.first_column + (groups[g].extra_first ? 0 : 3);
      for (int i = 0; i < 3; ++i) {
        const int column = group.first_column + i + (groups[g].extra_first ? 1 : 0);
        l.start_[static_cast<std::size_t>(x + i)] = static_cast<std::uint8_t>(column);
        l.group_[static_cast<std::size_t>(x + i)] = static_cast<std::int8_t>(g);
      }
      x += 2;
      ++shift;
      ++g;
      continue;
    }
    l.start_[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x + shift);
  }
  l.group_count_ = static_cast<int>(g);
  l.width_ = kColumns + shift;
  return l;
}

void ColumnLayout::lay_out(std::span<const Cell, kColumns> row, const std::array<char32_t, 256>& shown,
                           bool redefined, std::span<TerminalCell> out,
                           std::array<std::uint8_t, kColumns>& column) const {
  const auto at = [](auto& a, int i) -> auto& { return a[static_cast<std::size_t>(i)]; };
  const auto shown_cell = [&](int x) {
    const Cell& c = at(row, x);
    return TerminalCell{shown[c.ch], c.attr};
  };
  if (!is_wide()) {
    for (int x = 0; x < kColumns; ++x) {
      at(out, x) = shown_cell(x);
      at(column, x) = static_cast<std::uint8_t>(x);
    }
    return;
  }

  // A strip code in its own place of a nibble (window j in the nibble's cell j) shows the digits
  // only it holds: bit 3 in the first cell, bits 2 and 1 in the second, bit 0 in the third.
  // They take one, two and one columns: the nibble's four. Such cells are fixed like box lines,
  // unless a box line in the same nibble stands in one of those columns (a box drawn over part
  // of a word): the box line keeps its column, the strip goes with the text.
  constexpr std::array<int, 3> kDigitColumn = {0, 1, 3};
  constexpr std::array<int, 3> kDigitWidth = {1, 2, 1};
  const auto strip_window = [&](int x) {
    const int g = at(group_, x);
    if (!redefined || g < 0) return -1;
    const int code = at(row, x).ch - kFirstStrip;
    const int window = code / 4;
    const Group& group = at(groups_, g);
    if (code < 0 || window >= 3 || window != x - group.first_cell) return -1;
    const int from = group.first_column + at(kDigitColumn, window);
    for (int i = group.first_cell; i < group.first_cell + 3; ++i) {
      const int c = at(start_, i);
      if (is_fixed_character(shown[at(row, i).ch]) && c >= from && c < from + at(kDigitWidth, window)) return -1;
    }
    return window;
  };
  const auto fixed = [&](int x) { return strip_window(x) >= 0 || is_fixed_character(shown[at(row, x).ch]); };

  // Between two fixed characters with no cell between them a nibble's extra column may be
  // left over: a blank.
  const auto fill_gap = [&](int from, int to, std::uint8_t attr) {
    for (int c = from; c < to; ++c) at(out, c) = {U' ', attr};
  };

  int x = 0;
  int next_column = 0;  // the first terminal column not yet written
  while (x < kColumns) {
    if (const int window = strip_window(x); window >= 0) {
      const int k = (at(row, x).ch - kFirstStrip) % 4;
      const char32_t left = k / 2 ? U'1' : U'0', right = k % 2 ? U'1' : U'0';
      const std::uint8_t attr = at(row, x).attr;
      int col = at(groups_, at(group_, x)).first_column + at(kDigitColumn, window);
      fill_gap(next_column, col, attr);
      at(column, x) = static_cast<std::uint8_t>(col);
      if (window != 2) at(out, col++) = {left, attr};
      if (window != 0) at(out, col++) = {right, attr};
      next_column = col;
      ++x;
      continue;
    }
    if (fixed(x)) {
      fill_gap(next_column, at(start_, x), at(row, x).attr);
      at(out, at(start_, x)) = shown_cell(x);
      at(column, x) = at(start_, x);
      next_column = at(start_, x) + 1;
      ++x;
      continue;
    }
    // A run of cells between fixed ones gets the columns between them: one each, and the extra
    // columns of the nibbles there go where they break no text.
    int end = x;
    while (end < kColumns && !fixed(end)) ++end;
    int end_column = width_;
    if (end < kColumns) {
      const int window = strip_window(end);
      end_column = window >= 0 ? at(groups_, at(group_, end)).first_column + at(kDigitColumn, window)
                               : at(start_, end);
    }
    const int n = end - x;
    const int extras = end_column - next_column - n;
    std::array<int, kColumns> copies{};  // extra copies of cell x + i
    int trailing = 0;                    // extra blanks after the run
    for (int e = 0, g = 0; e < extras; ++e) {
      // Where the extra column would stand: a nibble's extra column in this stretch, else its end.
      int place = end_column - 1;
      for (; g < group_count_; ++g) {
        const int c = at(groups_, g).extra_column;
        if (c >= next_column && c < end_column) {
          place = c;
          ++g;
          break;
        }
      }
      if (n == 0) {
        ++trailing;
        continue;
      }
      int home = 0;  // the cell whose own column is nearest, the left one on a tie
      for (int i = 1; i < n; ++i)
        if (std::abs(at(start_, x + i) - place) < std::abs(at(start_, x + home) - place)) home = i;
      const TerminalCell h = shown_cell(x + home);
      int chosen = -1;
      if (is_horizontal_line(h.ch)) {
        chosen = home;  // a line just grows
      } else {
        // The nearest blank. Beside a blank, first one in its colours, so coloured areas keep
        // their edges; then first one beside another blank, so that a sentence's single spaces
        // stay single. A tie goes to the left.
        const auto blank = [&](int i) { return i >= 0 && i < n && shown_cell(x + i).ch == U' '; };
        for (int tier = h.ch == U' ' ? 0 : 2; tier < 4 && chosen < 0; ++tier) {
          const bool same_colours = tier < 2, roomy = tier % 2 == 0;
          int best = kColumns;
          for (int i = 0; i < n; ++i) {
            if (!blank(i) || (same_colours && shown_cell(x + i).attr != h.attr)) continue;
            if (roomy && !blank(i - 1) && !blank(i + 1)) continue;
            if (std::abs(i - home) < best) {
              best = std::abs(i - home);
              chosen = i;
            }
          }
        }
        for (int i = 0; i < n && chosen < 0; ++i)
          if (is_horizontal_line(shown_cell(x + i).ch)) chosen = i;
      }
      if (chosen >= 0)
        ++at(copies, chosen);
      else
        ++trailing;
    }
    // The stretch always has a column for each of its cells (a nibble's cells and strips take
    // its four columns between them); the bound only keeps a mistake there inside the row.
    int col = next_column;
    for (int i = 0; i < n; ++i) {
      const TerminalCell c = shown_cell(x + i);
      at(column, x + i) = static_cast<std::uint8_t>(std::min(col, end_column - 1));
      for (int k = 0; k <= at(copies, i) && col < end_column; ++k) at(out, col++) = c;
    }
    const std::uint8_t fill_attr = n > 0 ? at(row, end - 1).attr : (x > 0 ? at(row, x - 1).attr : std::uint8_t{7});
    for (int k = 0; k < trailing && col < end_column; ++k) at(out, col++) = {U' ', fill_attr};
    assert(col == end_column);
    next_column = end_column;
    x = end;
  }
}

}  // namespace breko::terminal
