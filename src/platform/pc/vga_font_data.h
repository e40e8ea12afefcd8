// The code page 865 font as the console fonts draw it: for each code 16 rows of 8 pixels, bit 7
// of a row leftmost. The table is generated at build time (font_generator.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace breko::font_data {

extern const std::array<std::array<std::uint8_t, 16>, 256> kFontRows;

}  // namespace breko::font_data
