// Turns the console's grid into the bytes that bring a terminal up to date. Pure: it remembers
// what it last sent and sends only the terminal cells whose character or colours changed
// since, so a test can check the bytes of a frame directly. A terminal larger than the grid
// shows it centred; one wide enough shows binary words in plain digits (column_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal/column_layout.h"
#include "platform/terminal/terminal_strings.h"

namespace breko::terminal {

class Renderer {
 public:
  // `binary_fields` are the grid's fields of binary words, which a wide enough terminal shows in
  // plain digits; none: the grid's own layout always.
  Renderer(TerminalStrings strings, ColourMode mode, BinaryFields binary_fields = {});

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
  // The terminal is `cols` x `rows`, at least the grid's size: the layout is centred on it, with
  // plain digits from the wide layout's width on while the binary digit codes are redefined. The next frame
  // draws everything. Until called, the terminal is taken to be the grid's size.
  void set_terminal_size(int cols, int rows);
  const ColumnLayout& layout() const { return layout_; }
  // A terminal of `cols` x `rows`, smaller than the grid: cleared, with a message saying so and
  // that Ctrl-C ends the program (the frontend's part).
  std::string too_small(int cols, int rows);
  // The screen's text rows as UTF-8 lines, trailing blanks cut, up to the last row with text or
  // above the cursor: what stays on the terminal after the program ends.
  std::string text_lines(const Screen& screen) const;

  const TerminalStrings& strings() const { return strings_; }
  ColourMode colour_mode() const { return mode_; }

 private:
  void update_glyphs(const Screen& screen);
  void build_attributes();
  int wanted_width() const;
  void choose_layout();
  void build_moves();
  void build_margins();
  const std::string& move(int col, int row) const {
    return moves_[static_cast<std::size_t>(row * layout_.width() + col)];
  }

  TerminalStrings strings_;
  ColourMode mode_;
  std::array<GlyphBitmap, 256> original_{};
  std::array<std::uint32_t, 256> glyph_version_{};
  std::array<char32_t, 256> shown_{};  // the character each code is shown with
  bool redefined_digits_ = false;      // the binary strip codes show digits
  std::array<std::string, 256> sgr_;   // per attribute byte
  ColumnLayout wide_;
  ColumnLayout layout_ = ColumnLayout::narrow();
  int cols_ = kColumns;  // the terminal's size
  int rows_ = kRows;
  int left_ = 0;  // the terminal column and row of the layout's top-left cell
  int top_ = 0;
  std::vector<std::string> moves_;  // cursor_address for every cell of the layout, row-major
  std::string margins_;             // paints the terminal's cells outside the layout
  std::vector<TerminalCell> sent_;  // what the terminal shows in the layout's cells
  std::vector<TerminalCell> image_;
  std::array<std::array<std::uint8_t, kColumns>, kRows> columns_{};  // where each cell went
  std::uint64_t version_ = 0;
  bool invalid_ = true;
  bool cursor_shown_ = false;
};

}  // namespace breko::terminal
