// The terminal frontend's frame: the bytes for a main screen whose register A and memory values
// all changed since the last frame (as during Run), in an 80-column terminal (Braille digits)
// and a 92-column one (plain digits, the fields widened). Frames go out about 60 a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/console.h"
#include "platform/terminal/column_layout.h"
#include "platform/terminal/renderer.h"
#include "screen/layout.h"

namespace breko::terminal {
namespace {

std::string nibble(int n) {
  return {static_cast<char>(224 + n / 4), static_cast<char>(228 + (n % 8) / 2), static_cast<char>(232 + n % 4)};
}

void write_word(Screen& s, int col, int row, int v) {
  std::string w;
  for (int i = 3; i >= 0; --i) w += nibble((v >> (4 * i)) & 15);
  for (std::size_t i = 0; i < w.size(); ++i)
    s.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1) + i] = {static_cast<std::uint8_t>(w[i]), 0x17};
}

void draw_frame(benchmark::State& state, int columns) {
  Screen screen;
  for (int y = 5; y < 21; ++y) {
    screen.cells[static_cast<std::size_t>(y * kColumns + 23)] = {0xBA, 0x07};  // ║
    screen.cells[static_cast<std::size_t>(y * kColumns + 47)] = {0xB3, 0x17};  // │
    screen.cells[static_cast<std::size_t>(y * kColumns + 60)] = {0xB3, 0x17};
    screen.cells[static_cast<std::size_t>(y * kColumns + 66)] = {0xB3, 0x17};
    screen.cells[static_cast<std::size_t>(y * kColumns + 79)] = {0xB3, 0x17};
  }
  GlyphBitmap redefined{};
  redefined[5] = 0xFFFF;
  for (std::size_t code = 224; code <= 239; ++code) {
    screen.glyphs[code] = redefined;
    screen.glyph_version[code] = 1;
  }
  Renderer renderer(ansi_strings(), ColourMode::kAnsi16, layout::kBinaryFields);
  renderer.set_terminal_size(columns, kRows);
  int v = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ++v;
    write_word(screen, 29, 7, v);
    for (int r = 0; r < 16; ++r) {
      write_word(screen, 49, 6 + r, v + r);
      write_word(screen, 68, 6 + r, v - r);
    }
    ++screen.version;
    const std::string out = renderer.frame(screen);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_TerminalFrameNarrow(benchmark::State& state) { draw_frame(state, kColumns); }
void BM_TerminalFrameWide(benchmark::State& state) { draw_frame(state, ColumnLayout::wide(layout::kBinaryFields).width()); }
BENCHMARK(BM_TerminalFrameNarrow);
BENCHMARK(BM_TerminalFrameWide);

}  // namespace
}  // namespace breko::terminal
