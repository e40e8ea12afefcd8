// Where the grid's columns stand on the terminal. An 80-column terminal shows cell x in column x,
// binary digits as Braille stand-ins (16 in 12 cells). A terminal as wide as the wide layout
// shows every binary word as plain 0/1 characters: each field that holds binary digits (the
// program hands them over: its registers and memory values) becomes as wide as its digits,
// three cells of a nibble drawn in four columns, and what stands right of it moves right, in
// every row alike, so that the frame and box lines stay straight.
//
// The grid never changes; only this drawing does. In a widened field, a row that holds no
// binary digits there (a message box, the file list, the menu bar) keeps its texts whole: the
// extra columns between two fixed characters (box lines and corners, binary digits) go to the
// blanks nearest to them, else lengthen a horizontal line, else stand as blanks at the end.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/binary_field.h"
#include "platform/console.h"

namespace breko::terminal {

// One terminal cell: the character shown and the grid attribute it is drawn with.
struct TerminalCell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  bool operator==(const TerminalCell&) const = default;
};

class ColumnLayout {
 public:
  static ColumnLayout narrow();
  // One column more for every nibble of the fields. A nibble whose last cell stands just left
  // of another field (the corner of that field's box) gets its extra column first, so that the
  // corner stays next to the field's digits.
  static ColumnLayout wide(BinaryFields fields);

  int width() const { return width_; }
  bool is_wide() const { return width_ != kColumns; }

  // Lays out one grid row into `out` (width() cells). `shown` is the character each code is
  // shown with, `redefined` whether the program has redefined the binary digit codes (224..235),
  // so that they mean digits. `column[x]` receives the terminal column cell x was drawn at.
  void lay_out(std::span<const Cell, kColumns> row, const std::array<char32_t, 256>& shown,
               bool redefined, std::span<TerminalCell> out,
               std::array<std::uint8_t, kColumns>& column) const;

 private:
  int width_ = kColumns;
  // Per grid column: the terminal column of its cell, and the group (nibble) it belongs to,
  // -1 outside the widened fields.
  std::array<std::uint8_t, kColumns> start_{};
  std::array<std::int8_t, kColumns> group_{};
  // Per group: its first grid column, its first terminal column and the terminal column of the
  // extra column (the first or the last of its four).
  struct Group {
    int first_cell = 0;
    int first_column = 0;
    int extra_column = 0;
  };
  std::array<Group, kColumns / 3> groups_{};
  int group_count_ = 0;
};

}  // namespace breko::terminal
