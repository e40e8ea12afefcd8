/*
 * Turns a console screen into pixels and pixels into PNG bytes. A picture comes from rendering the
 * cell grid and may be cropped to whole cells. The writer then picks palette or RGBA form, builds
 * the raw rows, compresses them with zlib and assembles the file in memory, so the output is
 * opened only once all its bytes are ready.
 */
#include "picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/pc/cell_renderer.h"

namespace breko::picture {

Image render_screen(const Screen& screen) {
  pc::CellRenderer renderer;
  renderer.render(screen, 0);
  Image image{pc::kPixelWidth, pc::kPixelHeight, {}};
  image.pixels.assign(renderer.pixels(), renderer.pixels() + pc::kPixelWidth * pc::kPixelHeight);
  return image;
}

// The rectangle must lie inside the screen, as pixel access does no range check. With 9-pixel
// cells, column 3 starts at x = (3 - 1) * 9 = 18.
Image crop_cells(const Image& screen, int col, int row, int cols, int rows) {
  Image out{cols * pc::kCellWidth, rows * pc::kCellHeight, {}};
  out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
  const int x0 = (col - 1) * pc::kCellWidth, y0 = (row - 1) * pc::kCellHeight;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = screen.at(x0 + x, y0 + y);
  return out;
}

namespace {

using Bytes = std::vector<unsigned char>;

// Most significant byte first, the order PNG uses: 720 becomes 00 00 02 D0.
void put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void put_chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, because the CRC covers the type and data but not the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const auto* body = out.data() + start;
  put32(out, static_cast<std::uint32_t>(crc32(0, body, static_cast<uInt>(out.size() - start))));
}

unsigned char channel(std::uint32_t pixel, int shift) { return static_cast<unsigned char>(pixel >> shift); }

}  // namespace

bool write_png(const std::string& path, const Image& image, std::string& error) {
  // The palette in the order colours first appear, so that the bytes depend on the picture only.
  std::map<std::uint32_t, unsigned char> index;
  std::vector<std::uint32_t> palette;
  bool indexed = true;
  for (std::uint32_t p : image.pixels) {
    // The palette is written without alpha, so a single pixel that isn't fully opaque forces RGBA.
    if ((p >> 24) != 0xFF) indexed = false;
    if (!indexed) break;
    if (index.count(p) != 0) continue;
    // Tested only for a new colour: 256 fill indices 0 to 255, and the 257th switches to RGBA.
    if (palette.size() == 256) {
      indexed = false;
      break;
    }
    index[p] = static_cast<unsigned char>(palette.size());
    palette.push_back(p);
  }

  Bytes raw;  // each row: filter type 0, then the samples
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.at(x, y);
      if (indexed) {
        raw.push_back(index[p]);
      } else {
        // Reorders ARGB to the R, G, B, A that PNG expects.
        for (int shift : {16, 8, 0, 24}) raw.push_back(channel(p, shift));
      }
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    error = path + ": compression failed";
    return false;
  }
  // compress2 has replaced the worst-case bound with the real length; the unused tail must not
  // reach IDAT.
  packed.resize(packed_size);

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, static_cast<unsigned char>(indexed ? 3 : 6), 0, 0, 0});
  put_chunk(png, "IHDR", header);
  if (indexed) {
    Bytes colours;
    for (std::uint32_t p : palette)
      for (int shift : {16, 8, 0}) colours.push_back(channel(p, shift));
    put_chunk(png, "PLTE", colours);
  }
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // The file is closed even after a short write, and buffered data may fail only here.
  if (std::fclose(f) != 0 || !written) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace breko::picture
