// Where the parts of the main screen stand (columns and rows 1-based, as the console counts):
// the registers, the output screen and the memory window on the right half. The display draws
// them, IND and UD write into the output screen, and the boxes that open over them put back
// what they covered; all take the places from here.
#pragma once

#include <array>

#include "platform/binary_field.h"

namespace breko::layout {

// A register's value field: `width` cells from `column` on `row`, boxed, with its label at
// kRegisterLabelColumn. Binary words take 12 cells, three to a nibble.
struct RegisterField {
  int row;
  int column;
  int width;
};
inline constexpr int kRegisterLabelColumn = 26;
inline constexpr RegisterField kRegisterA{7, 29, 12};
inline constexpr RegisterField kRegisterP{10, 35, 6};

// The output screen: its title, its frame and the six lines inside, line n (1..6) on row
// kOutputFirstRow + n from kOutputColumn.
inline constexpr int kOutputTitleColumn = 28, kOutputTitleRow = 13;
inline constexpr int kOutputFrameLeft = 26, kOutputFrameTop = 14;
inline constexpr int kOutputFrameRight = 42, kOutputFrameBottom = 21;
inline constexpr int kOutputColumn = 28;
inline constexpr int kOutputFirstRow = 14;
inline constexpr int kOutputLines = 6;
inline constexpr int kOutputRight = 40;  // the last column of a line

// The memory window: 32 cells in two halves of 16 rows from kMemoryFirstRow. Each row of a
// half reads "nnn:│value│": the marker column holds the ":" that a run's ">" replaces, the
// address label ends just left of it, the value starts two columns right.
inline constexpr int kMemoryCells = 32;
inline constexpr int kMemoryRows = 16;
inline constexpr int kMemoryFirstRow = 6;
inline constexpr std::array<int, 2> kMemoryMarkerColumns = {47, 66};
inline constexpr int kMemoryLabelOffset = -3;
inline constexpr int kMemoryValueOffset = 2;
inline constexpr int kMemoryValueWidth = 12;
// The left half's address labels start here, in the list box's right column: the list box's
// closer puts them back.
inline constexpr int kLeftLabelColumn = kMemoryMarkerColumns[0] + kMemoryLabelOffset;

// Every field that holds binary digits, for a frontend that widens them (the terminal's
// plain-digit layout).
inline constexpr std::array<BinaryField, 4> kBinaryFields = {{
    {kRegisterA.column, kRegisterA.width},
    {kRegisterP.column, kRegisterP.width},
    {kMemoryMarkerColumns[0] + kMemoryValueOffset, kMemoryValueWidth},
    {kMemoryMarkerColumns[1] + kMemoryValueOffset, kMemoryValueWidth},
}};

}  // namespace breko::layout
