// The program's icon as the window hands it to the window system (docks, task switchers): the
// installed icon's drawing at one size, 0xAARRGGBB pixels row by row. Its source is generated
// at build time by tools/icons.cpp.
#pragma once

#include <cstdint>

namespace breko::window {

extern const int kIconSize;
extern const std::uint32_t kIconPixels[];

}  // namespace breko::window
