// Draws the program's icon at the sizes given, from the program's own glyphs: the first of the
// title screen's large letters, B, as the title screen shows it in the window, on a square with
// rounded corners in the title screen's blue.
//
//   breko_icons OUTDIR SIZE...     writes OUTDIR/SIZExSIZE/breko.png for each size
//   breko_icons --source FILE SIZE writes the icon as the C++ source of the window's icon
//                                  (platform/window/window_icon.h)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture.h"
#include "platform/host.h"
#include "platform/memory/memory_frontend.h"
#include "platform/pc/vga_font.h"
#include "screen/title_screen.h"

namespace {

using breko::picture::Image;

constexpr int kLetterCells = 5;  // the width of one large letter, in cells
constexpr int kLetterRows = 3;
constexpr int kCanvas = 64;      // the drawing's own size; 64 = 1:1, 128 and 256 whole multiples
constexpr double kCornerRadius = 10.0;

struct TitleLetter {
  Image letter;
  std::uint32_t background;  // the title screen's own, from a corner of the screen
};

TitleLetter title_letter_b() {
  breko::MemoryFrontend frontend;
  breko::Console console(frontend);
  breko::install_vga_font(console);
  breko::ConsoleHost host(console, 2);
  // The title screen waits for a key that never comes: the picture is complete at that wait.
  try {
    breko::show_startup_screen(console, host);
  } catch (const breko::KeysExhausted&) {
  }
  const Image screen = breko::picture::render_screen(console.screen());
  return {breko::picture::crop_cells(screen, breko::kTitleColumn, breko::kTitleRow, kLetterCells, kLetterRows),
          screen.at(0, 0)};
}

// The letter centred on the square; outside the rounded corners the square is transparent.
Image drawing() {
  const auto [letter, background] = title_letter_b();
  Image canvas{kCanvas, kCanvas, std::vector<std::uint32_t>(kCanvas * kCanvas, background)};
  const int x0 = (kCanvas - letter.width + 1) / 2, y0 = (kCanvas - letter.height) / 2;
  for (int y = 0; y < letter.height; ++y)
    for (int x = 0; x < letter.width; ++x) canvas.at(x0 + x, y0 + y) = letter.at(x, y);
  for (int y = 0; y < kCanvas; ++y) {
    for (int x = 0; x < kCanvas; ++x) {
      // Distance from the nearest corner circle's centre, for the pixel's centre.
      const double cx = std::clamp(x + 0.5, kCornerRadius, kCanvas - kCornerRadius);
      const double cy = std::clamp(y + 0.5, kCornerRadius, kCanvas - kCornerRadius);
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > kCornerRadius) canvas.at(x, y) = 0;
    }
  }
  return canvas;
}

// How much of each source pixel [0, from) falls in each target pixel [0, to).
std::vector<std::vector<double>> coverage(int from, int to) {
  std::vector<std::vector<double>> w(static_cast<std::size_t>(to), std::vector<double>(static_cast<std::size_t>(from), 0.0));
  const double scale = static_cast<double>(from) / to;
  for (int t = 0; t < to; ++t) {
    const double a = t * scale, b = (t + 1) * scale;
    for (int s = static_cast<int>(a); s < from && s < b; ++s)
      w[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)] = (std::min(b, s + 1.0) - std::max(a, double(s))) / scale;
  }
  return w;
}

// Area-weighted resampling with premultiplied alpha: exact for whole multiples, and smaller
// sizes get the mean of what each of their pixels covers.
Image resized(const Image& in, int size) {
  const auto w = coverage(in.width, size);
  Image out{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0)};
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      double sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < in.height; ++sy) {
        const double wy = w[static_cast<std::size_t>(ty)][static_cast<std::size_t>(sy)];
        if (wy == 0) continue;
        for (int sx = 0; sx < in.width; ++sx) {
          const double wxy = wy * w[static_cast<std::size_t>(tx)][static_cast<std::size_t>(sx)];
          if (wxy == 0) continue;
          const std::uint32_t p = in.at(sx, sy);
          const double alpha = (p >> 24) / 255.0;
          sum[0] += wxy * alpha * ((p >> 16) & 0xFF);
          sum[1] += wxy * alpha * ((p >> 8) & 0xFF);
          sum[2] += wxy * alpha * (p & 0xFF);
          sum[3] += wxy * alpha;
        }
      }
      if (sum[3] <= 0) continue;
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
      out.at(tx, ty) = byte(sum[3] * 255) << 24 | byte(sum[0] / sum[3]) << 16 | byte(sum[1] / sum[3]) << 8 |
                       byte(sum[2] / sum[3]);
    }
  }
  return out;
}

bool write_source(const std::string& path, const Image& icon) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "// Drawn by tools/icons.cpp at build time.\n#include \"platform/window/window_icon.h\"\n\n");
  std::fprintf(f, "namespace breko::window {\n\nconst int kIconSize = %d;\n", icon.width);
  std::fprintf(f, "const std::uint32_t kIconPixels[] = {");
  for (std::size_t i = 0; i < icon.pixels.size(); ++i)
    std::fprintf(f, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ", icon.pixels[i]);
  std::fprintf(f, "\n};\n\n}  // namespace breko::window\n");
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) == "--source" && argc != 4)) {
    std::fprintf(stderr, "usage: breko_icons OUTDIR SIZE... | breko_icons --source FILE SIZE\n");
    return 2;
  }
  const Image picture = drawing();
  if (std::string(argv[1]) == "--source") {
    const int size = std::atoi(argv[3]);
    if (size < 8 || size > 256 || !write_source(argv[2], resized(picture, size))) {
      std::fprintf(stderr, "breko_icons: cannot write %s at size %s\n", argv[2], argv[3]);
      return 1;
    }
    return 0;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "breko_icons: bad size %s\n", argv[i]);
      return 2;
    }
    const std::string path = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/breko.png";
    std::string error;
    if (!breko::picture::write_png(path, resized(picture, size), error)) {
      std::fprintf(stderr, "breko_icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
