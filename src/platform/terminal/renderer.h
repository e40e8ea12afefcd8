// Turns the console's grid into the bytes that bring a terminal up to date. Pure: it remembers
// what it last sent and sends only the cells whose character or colours changed since, so a
// test can check the bytes of a frame directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/terminal/terminal_strings.h"

namespace breko::terminal {

class Renderer {
 public:
  Renderer(TerminalStrings strings, ColourMode mode);

  // The glyphs the console had when the frontend opened; a code drawn with any other bitmap
  // counts as redefined. All zero until set.
  void set_original_glyphs(const std::array<GlyphBitmap, 256>& glyphs);

  // Whether the next frame has anything to send.
  bool changed(const Screen& screen) const { return invalid_ || screen.version != version_; }
  // The bytes from the last frame to `screen`: changed cells, then the cursor.
  std::string frame(const Screen& screen);
  // The terminal's contents are unknown (opened, resized): the next frame clears it and draws
  // every cell.
  void invalidate() { invalid_ = true; }
  // A terminal of `cols` x `rows`, smaller than the grid: cleared, with a message saying so.
  std::string too_small(int cols, int rows);
  // The screen's text rows as UTF-8 lines, trailing blanks cut, up to the last row with text or
  // above the cursor: what stays on the terminal after the program ends.
  std::string text_lines(const Screen& screen) const;

  const TerminalStrings& strings() const { return strings_; }
  ColourMode colour_mode() const { return mode_; }

 private:
  void update_glyphs(const Screen& screen);
  void build_attributes();

  TerminalStrings strings_;
  ColourMode mode_;
  std::array<GlyphBitmap, 256> original_{};
  std::array<std::uint32_t, 256> glyph_version_{};
  std::array<char32_t, 256> shown_{};  // the character each code is shown with
  std::array<bool, 256> reshaped_{};   // its character changed since the last frame
  std::array<std::string, 256> sgr_;   // per attribute byte
  std::array<bool, 256> invisible_{};  // monochrome: foreground equals background
  std::array<Cell, kColumns * kRows> sent_{};
  std::uint64_t version_ = 0;
  bool invalid_ = true;
  bool cursor_shown_ = false;
};

}  // namespace breko::terminal
