// A field of the grid that holds a binary word in the redefined digit codes. The screen layer
// says where its fields are; a frontend that shows binary words its own way (the terminal's
// wide layout) is handed them.
#pragma once

#include <span>

namespace breko {

// `cells` cells from grid column `first_column` (1-based), three to a nibble.
struct BinaryField {
  int first_column = 0;
  int cells = 0;
};
using BinaryFields = std::span<const BinaryField>;

}  // namespace breko
