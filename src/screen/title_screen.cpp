#include "screen/title_screen.h"

#include <cstdint>
#include <string>

#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// --- the pictures ------------------------------------------------------------------------------
//
// Both pictures are drawn from shapes measured in cells (u across in cell widths, v down in cell
// heights), so the same drawing gives the 8-pixel and the 9-pixel set. Strokes follow the cell
// halves where they can: stems one cell wide, bars half a cell high. A terminal, which shows a
// redefined cell as the quadrant block character nearest to its bitmap, then still draws the
// letters cleanly, while the window shows the curves and slants exactly.

constexpr int kCellHeight = 16;
constexpr int kLetterWidth = 5;  // cells
constexpr int kLetterPitch = 6;  // letter and gap
constexpr int kLetterRows = 3;
constexpr int kEmblemWidth = 4;
constexpr int kEmblemRows = 6;

struct Point {
  double u, v;
};

constexpr double square(double x) {
  return x * x;
}

// A box whose chosen corners are quarter ellipses of radii rx (cell widths) and ry (cell heights).
struct RoundBox {
  static constexpr unsigned kTopLeft = 1, kTopRight = 2, kBottomRight = 4, kBottomLeft = 8;
  static constexpr unsigned kRight = kTopRight | kBottomRight;
  static constexpr unsigned kAll = 15;

  double u0, v0, u1, v1;
  double rx = 0, ry = 0;
  unsigned corners = 0;

  constexpr bool contains(Point p) const {
    if (p.u < u0 || p.u >= u1 || p.v < v0 || p.v >= v1) return false;
    const bool left = p.u < u0 + rx, right = p.u >= u1 - rx;
    const bool top = p.v < v0 + ry, bottom = p.v >= v1 - ry;
    const unsigned corner = top && left       ? kTopLeft
                            : top && right    ? kTopRight
                            : bottom && right ? kBottomRight
                            : bottom && left  ? kBottomLeft
                                              : 0;
    if ((corner & corners) == 0) return true;
    const double cu = left ? u0 + rx : u1 - rx;
    const double cv = top ? v0 + ry : v1 - ry;
    return square((p.u - cu) / rx) + square((p.v - cv) / ry) <= 1.0;
  }
};

// The ring between two boxes.
constexpr bool in_ring(Point p, const RoundBox& outer, const RoundBox& inner) {
  return outer.contains(p) && !inner.contains(p);
}

// A slanted stroke from (ua, va) down to (ub, vb), `half` cell widths to each side of its line.
struct Slant {
  double ua, va, ub, vb, half;
  constexpr bool contains(Point p) const {
    if (p.v < va || p.v >= vb) return false;
    const double centre = ua + (ub - ua) * (p.v - va) / (vb - va);
    return p.u >= centre - half && p.u < centre + half;
  }
};

// One letter, in its own cells: u in 0..5, v in 0..3. Each curve stays within one cell, the
// bowls of B and R and the corners of O are alike, and K and R share one leg: so few cells
// differ that the 17 codes 160..176 hold them all.
constexpr RoundBox kStem{0, 0, 1, 3};
// The bowls of B and R: outer right corners round, counters square.
constexpr RoundBox kUpperBowl{0, 0, 5, 1.5, 1.0, 0.75, RoundBox::kRight};
constexpr RoundBox kUpperCounter{1, 0.5, 4, 1.0};
constexpr RoundBox kLowerBowl{0, 1, 5, 3, 1.0, 0.75, RoundBox::kRight};
constexpr RoundBox kLowerCounter{1, 1.5, 4, 2.5};
// K's arm, and the leg of K and R alike.
constexpr Slant kArm{4.4, 0.0, 1.0, 2.0, 0.7};
constexpr Slant kLeg{2.7, 1.5, 4.4, 3.0, 0.7};

constexpr bool letter_b(Point p) {
  return kStem.contains(p) || in_ring(p, kUpperBowl, kUpperCounter) ||
         in_ring(p, kLowerBowl, kLowerCounter);
}

constexpr bool letter_r(Point p) {
  return kStem.contains(p) || in_ring(p, kUpperBowl, kUpperCounter) ||
         (kLeg.contains(p) && p.u < 5);
}

constexpr bool letter_e(Point p) {
  return kStem.contains(p) || RoundBox{0, 0, 5, 0.5}.contains(p) ||
         RoundBox{0, 1, 4, 1.5}.contains(p) || RoundBox{0, 2.5, 5, 3}.contains(p);
}

constexpr bool letter_k(Point p) {
  return kStem.contains(p) || (p.u >= 1 && p.u < 5 && (kArm.contains(p) || kLeg.contains(p)));
}

constexpr bool letter_o(Point p) {
  constexpr RoundBox kOuter{0, 0, 5, 3, 1.0, 0.75, RoundBox::kAll};
  constexpr RoundBox kInner{1, 0.5, 4, 2.5};
  return in_ring(p, kOuter, kInner);
}

// The lettering: B R E K O, 5 cells wide each with a blank cell between.
constexpr bool lettering(Point p) {
  const int letter = static_cast<int>(p.u) / kLetterPitch;
  const Point q{p.u - letter * kLetterPitch, p.v};
  if (q.u >= kLetterWidth) return false;
  switch (letter) {
    case 0:
      return letter_b(q);
    case 1:
      return letter_r(q);
    case 2:
      return letter_e(q);
    case 3:
      return letter_k(q);
    case 4:
      return letter_o(q);
    default:
      return false;
  }
}

// The emblem: a chip seen from above, its notch at the top, pin 1 marked, six pins a side,
// and engraved on it in binary digits the letter B (0100 0010), two digits a row. The digits
// are the machine display's own shapes, small enough that every quarter of a cell stays mostly
// set and a terminal still shows the body whole.
constexpr std::array<std::uint8_t, 7> kZero = {6, 9, 9, 9, 9, 9, 6};
constexpr std::array<std::uint8_t, 7> kOne = {2, 6, 2, 2, 2, 2, 7};
constexpr std::uint8_t kEngraved = 0x42;

constexpr bool engraved(Point p) {
  const int col = static_cast<int>(p.u), row = static_cast<int>(p.v);
  if (col < 1 || col > 2 || row < 1 || row > 4) return false;
  // A digit takes 4 columns of 0.1125 cell widths and 7 rows of a sixteenth of a cell.
  const double fx = (p.u - col - 0.3) / 0.1125, fy = (p.v - row - 0.25) * kCellHeight;
  if (fx < 0 || fx >= 4 || fy < 0 || fy >= 7) return false;
  const int bit = 7 - (2 * (row - 1) + (col - 1));  // reading order, most significant first
  const auto& shape = (kEngraved >> bit) & 1 ? kOne : kZero;
  return (shape[static_cast<std::size_t>(fy)] >> (3 - static_cast<int>(fx))) & 1;
}

constexpr bool emblem(Point p) {
  constexpr RoundBox kBody{0.6, 0.25, 3.4, 5.9, 0.2, 0.12, RoundBox::kAll};
  constexpr Point kNotch{2.0, 0.25};
  constexpr Point kDot{1.1, 0.75};
  const bool in_notch = square((p.u - kNotch.u) / 0.5) + square((p.v - kNotch.v) / 0.32) <= 1.0;
  const bool in_dot = square((p.u - kDot.u) / 0.17) + square((p.v - kDot.v) / 0.1) <= 1.0;
  if (kBody.contains(p)) return !in_notch && !in_dot && !engraved(p);
  const double in_row = p.v - static_cast<int>(p.v);
  const bool pin_height = in_row >= 0.55 && in_row < 0.95;
  return pin_height && ((p.u >= 0.08 && p.u < 0.6) || (p.u >= 3.4 && p.u < 3.92));
}

// --- from pictures to cells ---------------------------------------------------------------------

template <typename Picture>
constexpr GlyphBitmap cell_bitmap(Picture picture, int col, int row, int width) {
  GlyphBitmap g{};
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint16_t bits = 0;
    for (int x = 0; x < width; ++x) {
      const Point p{col + (x + 0.5) / width, row + (y + 0.5) / kCellHeight};
      if (picture(p)) bits = static_cast<std::uint16_t>(bits | (0x8000u >> x));
    }
    g[static_cast<std::size_t>(y)] = bits;
  }
  return g;
}

constexpr GlyphBitmap block(std::uint16_t bits, int first_row, int last_row) {
  GlyphBitmap g{};
  for (int y = first_row; y <= last_row; ++y) g[static_cast<std::size_t>(y)] = bits;
  return g;
}

// The console's block characters as a 9-pixel VGA cell draws them (its ninth column repeats
// the eighth for these codes): a cell of the lettering that is exactly one of them is written
// with it and needs no code of its own.
struct BlockChar {
  std::uint8_t code;
  GlyphBitmap bitmap;
};
constexpr std::array<BlockChar, 6> kBlockChars = {{
    {0x20, GlyphBitmap{}},
    {0xDB, block(0xFF80, 0, 15)},  // █
    {0xDF, block(0xFF80, 0, 7)},   // ▀
    {0xDC, block(0xFF80, 8, 15)},  // ▄
    {0xDD, block(0xF000, 0, 15)},  // ▌
    {0xDE, block(0x0F80, 0, 15)},  // ▐
}};

constexpr int kLetterCodes = kEmblemFirstCode - kTitleGlyphFirst;  // 160..176
constexpr int kLetterCells = kTitleWidth * kLetterRows;

struct Lettering {
  std::array<std::uint8_t, kLetterCells> codes{};
  // The cell of the lettering each redefined code was first taken for.
  std::array<int, kLetterCells> first_cell{};
  int codes_used = 0;
};

// The codes of the lettering, from the 9-pixel drawing: each cell is a block character, or a
// redefined code shared by all cells that look alike.
constexpr Lettering make_lettering() {
  Lettering l;
  std::array<GlyphBitmap, kLetterCells> defined{};
  for (int cell = 0; cell < kLetterCells; ++cell) {
    const GlyphBitmap g = cell_bitmap(lettering, cell % kTitleWidth, cell / kTitleWidth, 9);
    std::uint8_t code = 0;
    for (const BlockChar& b : kBlockChars)
      if (b.bitmap == g) code = b.code;
    for (int k = 0; code == 0 && k < l.codes_used; ++k)
      if (defined[static_cast<std::size_t>(k)] == g)
        code = static_cast<std::uint8_t>(kTitleGlyphFirst + k);
    if (code == 0) {
      defined[static_cast<std::size_t>(l.codes_used)] = g;
      l.first_cell[static_cast<std::size_t>(l.codes_used)] = cell;
      code = static_cast<std::uint8_t>(kTitleGlyphFirst + l.codes_used++);
    }
    l.codes[static_cast<std::size_t>(cell)] = code;
  }
  return l;
}

constexpr Lettering kLettering = make_lettering();
static_assert(kLettering.codes_used <= kLetterCodes,
              "the lettering needs more codes than 160..176");

constexpr TitleGlyphTable make_table(int width) {
  TitleGlyphTable t{};
  for (int k = 0; k < kLettering.codes_used; ++k) {
    const int cell = kLettering.first_cell[static_cast<std::size_t>(k)];
    t[static_cast<std::size_t>(k)] =
        cell_bitmap(lettering, cell % kTitleWidth, cell / kTitleWidth, width);
  }
  for (int i = 0; i < kEmblemWidth * kEmblemRows; ++i)
    t[static_cast<std::size_t>(kLetterCodes + i)] =
        cell_bitmap(emblem, i % kEmblemWidth, i / kEmblemWidth, width);
  return t;
}

constexpr TitleGlyphTable kNarrowTable = make_table(8);
constexpr TitleGlyphTable kWideTable = make_table(9);

constexpr std::array<std::array<char, kTitleWidth>, kLetterRows> make_rows() {
  std::array<std::array<char, kTitleWidth>, kLetterRows> rows{};
  for (int cell = 0; cell < kLetterCells; ++cell)
    rows[static_cast<std::size_t>(cell / kTitleWidth)]
        [static_cast<std::size_t>(cell % kTitleWidth)] =
            static_cast<char>(kLettering.codes[static_cast<std::size_t>(cell)]);
  return rows;
}

constexpr auto kLetterRowCodes = make_rows();

}  // namespace

const TitleGlyphTable& title_glyphs(bool wide) {
  return wide ? kWideTable : kNarrowTable;
}

std::string_view title_letter_row(int row) {
  const auto& r = kLetterRowCodes[static_cast<std::size_t>(row)];
  return {r.data(), r.size()};
}

void show_startup_screen(Console& console, Host& host) {
  console.console_background(1);

  TitleGlyphTable saved{};
  for (int i = 0; i < kTitleGlyphCount; ++i)
    host.read_glyph(static_cast<std::uint8_t>(kTitleGlyphFirst + i),
                    saved[static_cast<std::size_t>(i)]);
  const TitleGlyphTable& table = title_glyphs(host.query_display_kind() >= 2);
  for (int i = 0; i < kTitleGlyphCount; ++i)
    host.load_glyph(static_cast<std::uint8_t>(kTitleGlyphFirst + i),
                    table[static_cast<std::size_t>(i)]);

  console.console_clear();
  console.console_foreground(11);
  for (int r = 0; r < kLetterRows; ++r) {
    console.console_goto(kTitleColumn, kTitleRow + r);
    console.console_write(title_letter_row(r));
  }
  console.console_write("\r\n\r\n");
  console.console_write(std::string(23, ' '));
  console.console_write("B I N Æ R    M A S K I N E"_cp);
  console.console_write("\r\n");

  console.console_foreground(7);
  for (int i = 0; i < kEmblemRows; ++i) {
    for (int j = 0; j < kEmblemWidth; ++j) {
      console.console_goto(kEmblemColumn + j, kEmblemRow + i);
      console.console_write_char(static_cast<char>(kEmblemFirstCode + kEmblemWidth * i + j));
    }
  }

  console.console_foreground(11);
  console.console_goto(64, 24);
  console.console_write("TRYK PÅ EN TAST"_cp);

  // One key, an extended key with its scan code: a scan code left behind would reach the main
  // menu as a letter (Down as "P" for Print, Ins as "R" for Run).
  if (console.console_read_key() == 0) console.console_read_key();

  console.console_background(0);
  console.console_clear();
  for (int i = 0; i < kTitleGlyphCount; ++i)
    host.load_glyph(static_cast<std::uint8_t>(kTitleGlyphFirst + i),
                    saved[static_cast<std::size_t>(i)]);
}

}  // namespace breko
