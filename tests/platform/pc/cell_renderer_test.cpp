/*
 * Checks the pixels made from a console's screen and how much of the picture each render reports
 * as redrawn. The tests write through a Console, call render() with a frame number, then look at
 * single pixels or read glyphs and digits back with the picture-reading helpers. The renderer
 * keeps its picture between calls, so a result depends on the renders before it, and several tests
 * render once just to set a starting point. Frame numbers are passed in by hand, so blinking is
 * tested without a clock.
 */
#include "platform/pc/cell_renderer.h"

#include <gtest/gtest.h>

#include "screen/display.h"
#include "picture_reading.h"
#include "platform/cp865.h"
#include "platform/memory/memory_frontend.h"
#include "platform/pc/vga_font.h"

namespace breko::pc {
namespace {

using namespace breko::literals;
using testing::PixelView;
using testing::read_binary_strip;
using testing::read_cell;

class CellRendererTest : public ::testing::Test {
 protected:
  CellRendererTest() {
    install_vga_font(console);
    console.console_cursor(false);
  }

  // The result is the range of pixel rows redrawn, from the first to one past the last, or nothing
  // when the picture stayed the same.
  std::optional<PixelRows> render(std::uint64_t frame = 0) { return renderer.render(console.screen(), frame); }
  PixelView view() const { return {renderer.pixels(), kPixelWidth, 0, 0, 1}; }
  // The cell is 1-based but x and y count from 0 inside it: with cells 9 pixels wide, pixel(2, 1,
  // 0, 0) is picture pixel (9, 0).
  std::uint32_t pixel(int col, int row, int x, int y) const {
    return renderer.pixel((col - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
  }
  // The text must already be in code page bytes, one per cell, which is why callers use _cp for
  // letters outside ASCII. The cursor is left after the text, so a test that cares where it stands
  // moves it again.
  void write(int col, int row, std::string_view text, int fg = 7, int bg = 0) {
    console.console_goto(col, row);
    console.console_foreground(fg);
    console.console_background(bg);
    console.console_write(text);
  }
  // The wide binary glyphs as the start-up loads them.
  void load_binary_glyphs() {
    // The codes run on from GlyphBase, four to a window: window 2 with k = 3 gets GlyphBase + 11.
    for (int window = 0; window < 3; ++window)
      for (int k = 0; k < 4; ++k)
        console.set_glyph(static_cast<std::uint8_t>(GlyphBase + 4 * window + k), pair_glyph(true, window, k));
  }
  // Takes the nibbles from the highest down: 0x50FA uses entries 5, 0, 15 and 10. Each entry is
  // three characters, so a word fills 12 cells.
  std::string binary16(unsigned v) {
    const auto nibbles = nibble_glyphs();
    std::string s;
    for (int shift = 12; shift >= 0; shift -= 4) s += nibbles[(v >> shift) & 0xF];
    return s;
  }

  MemoryFrontend frontend;
  // Must stay below frontend: members are built in the order they are declared, and the console is
  // built from it.
  Console console{frontend};
  CellRenderer renderer;
};

TEST_F(CellRendererTest, ABinaryWordReadsAsSixteenDigitsInTwelveCells) {
  load_binary_glyphs();
  write(49, 6, binary16(0x50FA), 15, 1);
  write(29, 7, binary16(0xFFFF), 15, 1);
  // Dropping six characters drops the two high nibbles, so only the FF is drawn, as eight ones.
  write(35, 10, binary16(0x00FF).substr(6), 15, 1);  // an 8-bit register: 6 cells
  render();
  EXPECT_EQ(read_binary_strip(view(), 49, 6, 12), "0101000011111010");
  EXPECT_EQ(read_binary_strip(view(), 29, 7, 12), "1111111111111111");
  EXPECT_EQ(read_binary_strip(view(), 35, 10, 6), "11111111");
  // The digits cross the cell borders; the strips, read back digit by digit from the pixels,
  // show each digit where it belongs.
  EXPECT_EQ(pixel(49, 6, 0, 0), kVgaPalette[1]);
}

TEST_F(CellRendererTest, DoubleLineIsUnbrokenAcrossCellsAndSingleDashesAreNot) {
  std::string line;
  for (int i = 0; i < kColumns; ++i) line += "═"_cp;
  write(1, 5, line);
  write(1, 6, std::string(kColumns, '-'));
  render();
  for (int x = 0; x < kPixelWidth; ++x) {
    EXPECT_EQ(renderer.pixel(x, 4 * kCellHeight + 6), kVgaPalette[7]) << x;
    EXPECT_EQ(renderer.pixel(x, 4 * kCellHeight + 7), kVgaPalette[0]) << x;
    EXPECT_EQ(renderer.pixel(x, 4 * kCellHeight + 8), kVgaPalette[7]) << x;
  }
  // "-" is outside the line characters: its 9th column is background, a gap in every cell.
  const int dash_row = 5 * kCellHeight + 7;
  for (int col = 0; col < kColumns; ++col) {
    EXPECT_EQ(renderer.pixel(col * kCellWidth + 8, dash_row), kVgaPalette[0]);
    EXPECT_EQ(renderer.pixel(col * kCellWidth + 3, dash_row), kVgaPalette[7]);
  }
}

TEST_F(CellRendererTest, CellsShowTheirGlyphInTheirColours) {
  write(1, 1, "Å"_cp, 14, 1);
  write(2, 1, "ø"_cp, 10, 4);
  write(3, 1, "x", 0, 7);
  console.console_foreground(0x8F);  // blinking bright white: the background stays 0..7
  console.console_background(6);
  console.console_goto(4, 1);
  console.console_write("Ø"_cp);
  // Frame 0 lies in the visible half of the blink, so the blinking letter can be compared like the
  // others.
  render();
  const auto& font = vga_font();
  struct Expect {
    int col;
    std::string_view text;
    int fg, bg;
  };
  for (const Expect& e : {Expect{1, "Å"_cp, 14, 1}, Expect{2, "ø"_cp, 10, 4}, Expect{3, "x", 0, 7},
                          Expect{4, "Ø"_cp, 15, 6}}) {
    // Without the cast, a code above 127 would be negative where char is signed and would index
    // outside the font.
    const auto code = static_cast<std::uint8_t>(e.text[0]);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) {
        // Bit 15 is the leftmost pixel, so x from 0 to 8 reads bits 15 down to 7.
        const bool on = (font[code][static_cast<std::size_t>(y)] >> (15 - x)) & 1;
        ASSERT_EQ(pixel(e.col, 1, x, y), kVgaPalette[static_cast<std::size_t>(on ? e.fg : e.bg)])
            << "column " << e.col << " pixel " << x << "," << y;
      }
    const auto reading = read_cell(view(), e.col, 1, font);
    EXPECT_EQ(reading.code, code);
  }
}

TEST_F(CellRendererTest, NothingIsRedrawnWhenNothingChanged) {
  write(1, 1, "BREKO");
  ASSERT_TRUE(render().has_value());
  EXPECT_FALSE(render(1).has_value());
  EXPECT_FALSE(render(16).has_value());  // no cursor and nothing blinks: time alone changes nothing
  EXPECT_FALSE(renderer.animated());
  // A write that leaves the cell as it was changes no pixel either.
  write(1, 1, "B");
  // The default colours match those of the first write, so the cell ends up with the same letter
  // and colours.
  EXPECT_FALSE(render(17).has_value());
}

TEST_F(CellRendererTest, OnlyTheRowsOfChangedCellsAreRedrawn) {
  // Draws the first picture, so the ranges below hold only the later changes.
  render();
  write(10, 12, "HENT");
  EXPECT_EQ(render(), (PixelRows{11 * kCellHeight, 12 * kCellHeight}));
  write(1, 3, "a");
  write(80, 20, "b");
  // Two separate changes give one range, from the top of row 3 to the bottom of row 20, with the
  // unchanged rows between them. Row 12 was dealt with by the render before.
  EXPECT_EQ(render(), (PixelRows{2 * kCellHeight, 20 * kCellHeight}));
}

TEST_F(CellRendererTest, ARedefinedGlyphShowsAtOnceInEveryCellOfItsCode) {
  write(5, 2, "\xA0");
  write(70, 24, "\xA0");
  write(6, 2, "a");
  render();
  GlyphBitmap block{};
  // 0xFF80 sets the nine columns a cell shows, making a solid block.
  block.fill(0xFF80);
  console.set_glyph(0xA0, block);
  // No cell was written since the last render: the new glyph alone makes rows 2 to 24 count as
  // changed.
  EXPECT_EQ(render(), (PixelRows{1 * kCellHeight, 24 * kCellHeight}));
  for (const auto& [col, row] : {std::pair{5, 2}, std::pair{70, 24}})
    for (int x = 0; x < kCellWidth; ++x) EXPECT_EQ(pixel(col, row, x, 9), kVgaPalette[7]);
  // The neighbouring "a" keeps its own shape, with background in its ninth column.
  EXPECT_EQ(pixel(6, 2, 8, 9), kVgaPalette[0]);
}

TEST_F(CellRendererTest, TheCursorIsABlinkingFullBlockInTheForegroundColour) {
  write(1, 1, "Hej", 14, 1);
  console.console_goto(2, 1);
  console.console_cursor(true);
  render(0);
  EXPECT_TRUE(renderer.animated());
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) ASSERT_EQ(pixel(2, 1, x, y), kVgaPalette[14]);
  // Frames 0 to 7 share one phase, so there is nothing to redraw.
  EXPECT_FALSE(render(7).has_value());
  // Off after 8 frames (a VGA's cursor rate): the letter shows again; on again after 16.
  EXPECT_EQ(render(8), (PixelRows{0, kCellHeight}));
  EXPECT_EQ(testing::read_cell(view(), 2, 1, vga_font()).code, 'e');
  render(16);
  EXPECT_EQ(pixel(2, 1, 0, 0), kVgaPalette[14]);
  console.console_cursor(false);
  // The frame number is the same as before, so only switching the cursor off can bring the letter
  // back.
  render(16);
  EXPECT_EQ(testing::read_cell(view(), 2, 1, vga_font()).code, 'e');
  EXPECT_FALSE(renderer.animated());
}

TEST_F(CellRendererTest, BlinkingTextHidesEverySixteenFrames) {
  console.console_foreground(0x8E);
  console.console_background(1);
  console.console_goto(40, 13);
  console.console_write("X");
  // A steady letter in the same colours next to the blinking one, to show that hiding works per
  // cell and not per row.
  write(41, 13, "Y", 14, 1);
  render(0);
  EXPECT_TRUE(renderer.animated());
  EXPECT_EQ(testing::read_cell(view(), 40, 13, vga_font()).code, 'X');
  EXPECT_FALSE(render(15).has_value());
  EXPECT_EQ(render(16), (PixelRows{12 * kCellHeight, 13 * kCellHeight}));
  // While hidden, the whole cell is background, with no trace of the letter.
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) ASSERT_EQ(pixel(40, 13, x, y), kVgaPalette[1]);
  EXPECT_EQ(testing::read_cell(view(), 41, 13, vga_font()).code, 'Y');
  render(32);
  EXPECT_EQ(testing::read_cell(view(), 40, 13, vga_font()).code, 'X');
}

TEST_F(CellRendererTest, AnInvalidatedPictureIsDrawnWhole) {
  render();
  // Nothing on the screen has changed, so without this call the next render would return nothing.
  renderer.invalidate();
  EXPECT_EQ(render(), (PixelRows{0, kPixelHeight}));
}

// The first flag is the cursor's and flips every 8 frames; the second is the blinking text's and
// flips every 16. Frame 31 is in the fourth group of 8 and the second of 16, so both are off.
TEST(BlinkPhase, FollowsTheVgaFrameCounter) {
  EXPECT_EQ(blink_phase(0), (BlinkPhase{true, true}));
  EXPECT_EQ(blink_phase(8), (BlinkPhase{false, true}));
  EXPECT_EQ(blink_phase(16), (BlinkPhase{true, false}));
  EXPECT_EQ(blink_phase(31), (BlinkPhase{false, false}));
  EXPECT_EQ(next_phase_change(0), 8u);
  EXPECT_EQ(next_phase_change(7), 8u);
  // The answer is strictly later than the frame given: from 8, itself a change, it is 16.
  EXPECT_EQ(next_phase_change(8), 16u);
}

}  // namespace
}  // namespace breko::pc
