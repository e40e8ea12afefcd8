// Reads a screenshot of the window (binary PPM) back as the screen it shows:
//
//   window_screen_reader SHOT.ppm                     the 25 rows as UTF-8 text, trailing
//                                                     blanks cut; a glyph not of the font as �
//   window_screen_reader SHOT.ppm cell COL ROW        "CODE FG BG": the cell's code in hex (or
//                                                     ??) and its colour numbers
//   window_screen_reader SHOT.ppm bits COL ROW CELLS  the digits of a binary word's strip
//   window_screen_reader SHOT.ppm pixel X Y           the shot's own pixel, as RRGGBB
//
// The picture is found as the window frontend draws it: the largest whole scale that fits,
// centred.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "picture_reading.h"
#include "platform/cp865.h"
#include "platform/pc/cell_renderer.h"
#include "platform/pc/vga_font.h"

namespace {

using namespace breko::pc;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

bool read_ppm(const char* path, Image& img) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  if (!in || magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  if (!in) return false;
  img.pixels.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = 0xFF000000u | (std::uint32_t{rgb[3 * i]} << 16) |
                    (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Image img;
  if (argc < 2 || !read_ppm(argv[1], img)) {
    std::fprintf(stderr, "usage: %s SHOT.ppm [cell COL ROW | bits COL ROW CELLS | pixel X Y]\n", argv[0]);
    return 2;
  }
  const int scale = std::min(img.width / kPixelWidth, img.height / kPixelHeight);
  if (scale < 1) {
    std::fprintf(stderr, "%s: %dx%d is smaller than the picture\n", argv[1], img.width, img.height);
    return 3;
  }
  const testing::PixelView view{img.pixels.data(), img.width, (img.width - kPixelWidth * scale) / 2,
                                (img.height - kPixelHeight * scale) / 2, scale};
  const auto& font = breko::vga_font();
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode == "cell" && argc == 5) {
    const auto r = testing::read_cell(view, std::stoi(argv[3]), std::stoi(argv[4]), font);
    char code[8] = "??";
    if (r.code) std::snprintf(code, sizeof code, "%02X", *r.code);
    std::printf("%s %d %d\n", code, testing::palette_index(r.fg), testing::palette_index(r.bg));
    return 0;
  }
  if (mode == "bits" && argc == 6) {
    const auto digits = testing::read_binary_strip(view, std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]));
    std::printf("%s\n", digits ? digits->c_str() : "?");
    return 0;
  }
  if (mode == "pixel" && argc == 5) {
    const int x = std::stoi(argv[3]), y = std::stoi(argv[4]);
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 2;
    std::printf("%06X\n", img.pixels[static_cast<std::size_t>(y * img.width + x)] & 0xFFFFFFu);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SHOT.ppm [cell COL ROW | bits COL ROW CELLS | pixel X Y]\n", argv[0]);
    return 2;
  }
  for (int row = 1; row <= breko::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= breko::kColumns; ++col) {
      const auto r = testing::read_cell(view, col, row, font);
      line += r.code ? breko::cp865::to_utf8(std::string(1, static_cast<char>(*r.code))) : "\xEF\xBF\xBD";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
  }
  return 0;
}
