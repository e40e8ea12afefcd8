// Pictures made from the program itself: the console's cell grid drawn as the window frontend
// draws it (VGA font, VGA palette, 9x16 cells), and PNG files written from them. Used by the
// build (icons) and by the guide's screen pictures; nothing here is part of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace breko::picture {

// 0xAARRGGBB pixels, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The whole 720x400 screen as the window shows it at its first frame (cursor and blinking
// text in their "on" phase).
Image render_screen(const Screen& screen);
// The pixels of cells [col, col + cols) x [row, row + rows), 1-based as the console counts.
Image crop_cells(const Image& screen, int col, int row, int cols, int rows);

// Writes a PNG: indexed colour when the picture is opaque and has at most 256 colours (the
// screen pictures: a few kilobytes each), else 8-bit RGBA. The same picture always gives the
// same bytes. Returns false with `error` set on a write failure.
bool write_png(const std::string& path, const Image& image, std::string& error);

}  // namespace breko::picture
