// The key readers that act on the machine display: TAB switches the display mode, six extended
// keys scroll the memory window.
#pragma once

#include <cstdint>

#include "screen/program.h"

namespace breko {

// One key; on TAB the display mode moves on (bin -> symb -> dec) and the display is redrawn.
// Returns the first code (0 for an extended key); does not store into LastKey.
std::uint8_t read_key(Program& p);
// After a reader returned 0: reads the second code into LastKey, scrolls the memory window on
// Up, Down, PgUp, PgDn, Ctrl-PgUp and Ctrl-PgDn, and returns the code.
std::uint8_t read_extended_key(Program& p);

}  // namespace breko
