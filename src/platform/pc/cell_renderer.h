// The console's grid as the pixels of a VGA text screen: 80x25 cells of 9x16 pixels drawn from
// the console's glyph table (bits 15..7 of each row), the 16 colours of the VGA palette, blinking
// text and the block cursor at the VGA's rates. No window here: the frontend uploads the band of
// rows that changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/console.h"

namespace breko::pc {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kPixelWidth = kColumns * kCellWidth;   // 720
inline constexpr int kPixelHeight = kRows * kCellHeight;    // 400

// 0xAARRGGBB, in the order of the attribute's colour numbers.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The VGA counts frames at 70 Hz; its cursor changes every 8 frames, blinking text every 16.
inline constexpr int kFramesPerSecond = 70;

struct BlinkPhase {
  bool cursor_on = true;
  bool text_on = true;
  bool operator==(const BlinkPhase&) const = default;
};

constexpr BlinkPhase blink_phase(std::uint64_t frame) { return {(frame & 8) == 0, (frame & 16) == 0}; }
// The first frame after `frame` at which either phase may change.
constexpr std::uint64_t next_phase_change(std::uint64_t frame) { return (frame | 7) + 1; }

// Pixel rows [first, end) of the picture.
struct PixelRows {
  int first = 0;
  int end = 0;
  bool operator==(const PixelRows&) const = default;
};

class CellRenderer {
 public:
  CellRenderer();

  // Brings the picture up to date with `screen` as it looks at VGA frame `frame`: redraws only
  // the cells whose code, colours, glyph, cursor or blink state changed. Returns the band of
  // rows that changed, or nothing.
  std::optional<PixelRows> render(const Screen& screen, std::uint64_t frame);
  // Makes the next render draw every cell (the picture was lost, or another screen is shown).
  void invalidate() { valid_ = false; }
  // Whether the picture changes with time alone: a visible cursor or a blinking cell, as of the
  // last render.
  bool animated() const { return animated_; }

  const std::uint32_t* pixels() const { return pixels_.data(); }
  static constexpr int kPitchBytes = kPixelWidth * 4;
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kPixelWidth + x)]; }

 private:
  struct Drawn {
    std::uint32_t glyph_version = 0;
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool cursor = false;
    bool text_hidden = false;
    bool operator==(const Drawn&) const = default;
  };
  void draw_cell(int x, int y, const Drawn& d, const GlyphBitmap& glyph);

  std::vector<std::uint32_t> pixels_;
  std::array<Drawn, kColumns * kRows> drawn_{};
  bool valid_ = false;
  std::uint64_t version_ = 0;
  BlinkPhase phase_{};
  bool animated_ = false;
};

}  // namespace breko::pc
