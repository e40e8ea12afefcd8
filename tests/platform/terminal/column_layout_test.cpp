// The wide terminal's column mapping over whole screens: the golden main screens, and the same
// screen under the boxes that lie over the widened fields (a message box, the file list, the
// input dialog) and with binary words of every nibble. Each is checked against a golden text of
// the 92-column terminal, and for what must hold of any screen: box lines in one column in
// every row, texts whole, every binary word 16 digits.
#include "platform/terminal/column_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp865.h"
#include "platform/terminal/renderer.h"
#include "screen/layout.h"
#include "support/text_helpers.h"
#include "virtual_terminal.h"

namespace breko::terminal {
namespace {

using namespace breko::literals;

// The program's binary fields hold twelve nibbles: a column more each.
constexpr int kWideColumns = kColumns + 12;

std::string golden_path(const std::string& name) {
  return std::string(BREKO_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
}

using testing::lines_of;

int hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// A golden grid screen's codes and colours.
Screen load_golden_screen(const std::string& name) {
  Screen screen;
  std::ifstream in(golden_path(name), std::ios::binary);
  EXPECT_TRUE(in) << golden_path(name);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> sections[3];
  int section = -1;
  for (const std::string& line : lines_of(all.str())) {
    if (line.starts_with("#")) {
      ++section;
      continue;
    }
    if (section >= 0 && section < 3) sections[section].push_back(line.substr(1, line.size() - 2));
  }
  EXPECT_EQ(sections[0].size(), std::size_t{kRows});
  for (int y = 0; y < kRows && y < static_cast<int>(sections[0].size()); ++y) {
    const std::string& text = sections[0][static_cast<std::size_t>(y)];
    std::size_t i = 0;
    for (int x = 0; x < kColumns; ++x) {
      const char32_t c = cp865::decode_utf8(text, i).value_or(U'?');
      const int fg = hex(sections[1][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
      const int bg = hex(sections[2][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
      screen.cells[static_cast<std::size_t>(y * kColumns + x)] = {
          cp865::from_unicode(c).value_or(std::uint8_t{'?'}), static_cast<std::uint8_t>(fg | bg << 4)};
    }
  }
  screen.cursor_visible = false;
  return screen;
}

// The program's redefined binary digit codes: the renderer shows them as digits.
void redefine_digits(Screen& screen) {
  GlyphBitmap redefined{};
  redefined[5] = 0xFFFF;
  for (std::size_t code = 224; code <= 239; ++code) {
    screen.glyphs[code] = redefined;
    screen.glyph_version[code] = 1;
  }
  screen.version = 1;
}

// Text (CP865) at column `col`, row `row` (1-based) in the given colours.
void write_at(Screen& s, int col, int row, std::string_view text, int fg, int bg) {
  for (std::size_t i = 0; i < text.size(); ++i)
    s.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1) + i] = {
        static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(fg | bg << 4)};
}

std::string repeat(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// A frame line as the dialogs draw it: a blank, the corner, `width` fill characters, the other
// corner, and `title` written over the middle.
std::string frame_line(std::string_view left, std::string_view fill, std::string_view right, int width,
                       std::string_view title = "") {
  std::string line = " " + std::string(left) + repeat(fill, width) + std::string(right);
  if (!title.empty()) line.replace(static_cast<std::size_t>(2 + (width - static_cast<int>(title.size())) / 2), title.size(), title);
  return line;
}

// The three strip codes of nibble n, as the machine display writes them.
std::string nibble(int n) {
  return {static_cast<char>(224 + n / 4), static_cast<char>(228 + (n % 8) / 2), static_cast<char>(232 + n % 4)};
}

std::string word(int v, int nibbles) {
  std::string s;
  for (int i = nibbles - 1; i >= 0; --i) s += nibble((v >> (4 * i)) & 15);
  return s;
}

struct Overlay {
  std::string name;
  std::function<void(Screen&)> draw;
};

const std::vector<Overlay>& overlays() {
  static const std::vector<Overlay> all = {
      {"main", [](Screen&) {}},
      {"values",
       [](Screen& c) {
         // Every nibble somewhere: A, P and the two memory columns.
         write_at(c, 29, 7, word(0x1234, 4), 7, 1);
         write_at(c, 35, 10, word(0xA5, 2), 7, 1);
         for (int r = 0; r < 16; ++r) {
           write_at(c, 49, 6 + r, word(r * 0x1111, 4), 7, 1);
           write_at(c, 68, 6 + r, word(0xFEDC - r * 0x0123, 4), 7, 1);
         }
         write_at(c, 47, 8, ">", 7, 1);
       }},
      {"message_box",
       [](Screen& c) {
         write_at(c, 6, 9, frame_line("╔"_cp, "═"_cp, "╗"_cp, 30, " FEJL ") + " ", 4, 7);
         write_at(c, 6, 10, frame_line("║"_cp, " ", "║"_cp, 30, "Kan ikke finde directory") + " ", 4, 7);
         write_at(c, 6, 11, frame_line("║"_cp, " ", "║"_cp, 30, " Tryk på ESC "_cp) + " ", 4, 7);
         write_at(c, 6, 12, frame_line("╚"_cp, "═"_cp, "╝"_cp, 30) + " ", 4, 7);
       }},
      {"file_list",
       [](Screen& c) {
         write_at(c, 1, 7, frame_line("┌"_cp, "─"_cp, "┐"_cp, 40, " *.BRK ") + " ", 0, 7);
         for (int r = 8; r <= 20; ++r) write_at(c, 1, r, frame_line("│"_cp, " ", "│"_cp, 40) + " ", 0, 7);
         write_at(c, 1, 21, frame_line("└"_cp, "─"_cp, "┘"_cp, 40) + " ", 0, 7);
         write_at(c, 31, 21, "──── A3/A4 "_cp, 0, 7);
         const char* names[] = {"ALFA.BRK", "BRAVO.BRK", "CHARLIE.BRK", "DELTA.BRK", "EKKO.BRK",
                                "FOXTROT.BRK", "GOLF.BRK", "HOTEL.BRK", "INDIA.BRK", "LANGTNAVN1.BRK"};
         for (int k = 0; k < 10; ++k) {
           const std::string n = names[k];
           const std::string field = n.size() < 12 ? std::string(12 - n.size(), ' ') + n : n;
           write_at(c, 4 + 13 * (k % 3), 9 + k / 3, field, k == 5 ? 15 : 0, k == 5 ? 0 : 7);
         }
       }},
      {"input_dialog",
       [](Screen& c) {
         write_at(c, 3, 5, frame_line("┌"_cp, "─"_cp, "┐"_cp, 36, " Filnavn: "), 0, 7);
         write_at(c, 3, 6, frame_line("│"_cp, " ", "│"_cp, 36), 0, 7);
         write_at(c, 3, 7, frame_line("└"_cp, "─"_cp, "┘"_cp, 36), 0, 7);
         write_at(c, 6, 6, "C:\\HOME\\ELEV\\OPGAVER\\LØKKE.BRK"_cp, 0, 7);
         c.cursor_x = 35;  // after the name
         c.cursor_y = 5;
         c.cursor_visible = true;
       }},
  };
  return all;
}

class WideScreens : public ::testing::TestWithParam<std::tuple<std::string, std::size_t>> {
 protected:
  void SetUp() override {
    screen = load_golden_screen(std::get<0>(GetParam()));
    overlays()[std::get<1>(GetParam())].draw(screen);
    redefine_digits(screen);
  }
  // Both schemes draw the same text: one golden file for both.
  std::string name() const { return "terminal_wide_" + overlays()[std::get<1>(GetParam())].name; }

  Screen screen;
};

TEST_P(WideScreens, MatchTheirGoldenText) {
  Renderer renderer(ansi_strings(), ColourMode::kAnsi16, layout::kBinaryFields);
  renderer.set_terminal_size(kWideColumns, kRows);
  VirtualTerminal term(kWideColumns, kRows);
  term.apply(renderer.frame(screen));
  std::string actual;
  for (int y = 0; y < kRows; ++y) actual += "|" + term.row(y) + "|\n";
  const std::string path = golden_path(name());
  if (const char* update = std::getenv("BREKO_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path << " (write it with BREKO_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str());
}

bool is_box(char32_t c) { return c >= 0x2500 && c <= 0x257F; }
bool is_strip(std::uint8_t code) { return code >= 224 && code <= 235; }

TEST_P(WideScreens, KeepBoxLinesStraightTextsWholeAndWordsInDigits) {
  std::array<char32_t, 256> shown{};
  for (std::size_t c = 0; c < 256; ++c) shown[c] = cp865::kGlyphs[c];
  const ColumnLayout layout = ColumnLayout::wide(layout::kBinaryFields);
  std::map<int, int> box_column;  // grid column -> terminal column, for the vertical lines
  for (int y = 0; y < kRows; ++y) {
    std::vector<TerminalCell> out(static_cast<std::size_t>(layout.width()));
    std::array<std::uint8_t, kColumns> column{};
    const auto* row = screen.cells.data() + y * kColumns;
    layout.lay_out(std::span<const Cell, kColumns>(row, kColumns), shown, true, out, column);
    std::string text;
    for (const TerminalCell& c : out) cp865::append_utf8(text, c.ch);
    std::string grid_run;
    const auto run_is_whole = [&] {
      if (!grid_run.empty()) {
        EXPECT_NE(text.find(grid_run), std::string::npos)
            << "row " << y + 1 << ": '" << grid_run << "' in '" << text << "'";
      }
      grid_run.clear();
    };
    for (int x = 0; x < kColumns; ++x) {
      const Cell& cell = row[x];
      const char32_t ch = shown[cell.ch];
      const TerminalCell& drawn = out[column[static_cast<std::size_t>(x)]];
      if (is_strip(cell.ch)) {
        EXPECT_TRUE(drawn.ch == U'0' || drawn.ch == U'1') << "row " << y + 1 << " column " << x + 1;
      } else {
        EXPECT_EQ(drawn, (TerminalCell{ch, cell.attr})) << "row " << y + 1 << " column " << x + 1;
      }
      if (is_box(ch) && ch != U'─' && ch != U'═') {
        const auto [it, first] = box_column.try_emplace(x, column[static_cast<std::size_t>(x)]);
        EXPECT_EQ(it->second, column[static_cast<std::size_t>(x)]) << "box line of column " << x + 1 << ", row " << y + 1;
      }
      if (ch == U' ' || is_box(ch) || is_strip(cell.ch))
        run_is_whole();
      else
        cp865::append_utf8(grid_run, ch);
    }
    run_is_whole();
    // Every complete binary word reads as its digits.
    for (const int first : {29, 49, 68}) {
      const Cell* w = row + first - 1;
      bool complete = true;
      for (int i = 0; i < 12; ++i) complete = complete && is_strip(w[i].ch);
      if (!complete) continue;
      std::string digits, expected;
      const int at = column[static_cast<std::size_t>(first - 1)];
      for (int i = 0; i < 16; ++i) cp865::append_utf8(digits, out[static_cast<std::size_t>(at + i)].ch);
      for (int n = 0; n < 4; ++n) {
        const int v = (w[3 * n].ch - 224) << 2 | (w[3 * n + 2].ch - 232);
        for (int b = 3; b >= 0; --b) expected += (v >> b) & 1 ? '1' : '0';
      }
      EXPECT_EQ(digits, expected) << "row " << y + 1 << " column " << first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, WideScreens,
                         ::testing::Combine(::testing::Values("main_screen_colour", "main_screen_monochrome"),
                                            ::testing::Range(std::size_t{0}, std::size_t{5})),
                         [](const auto& test) {
                           return std::get<0>(test.param).substr(12) + "_" + overlays()[std::get<1>(test.param)].name;
                         });

// Rows of anything (strips in and out of their places, box lines, text, blanks): every terminal
// column is written exactly once, every cell lands on its own column, and fixed characters keep
// theirs.
TEST(ColumnLayout, AnyRowFillsTheWideRowExactly) {
  std::array<char32_t, 256> shown{};
  for (std::size_t c = 0; c < 256; ++c) shown[c] = cp865::kGlyphs[c];
  const ColumnLayout layout = ColumnLayout::wide(layout::kBinaryFields);
  constexpr std::array<std::uint8_t, 10> kPieces = {' ', 'A', 0xB3, 0xC4, 0xCD, 0xBA, 0xDA, 224, 229, 234};
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int trial = 0; trial < 5000; ++trial) {
    std::array<Cell, kColumns> row{};
    for (Cell& c : row) {
      const auto r = next();
      c = {r % 3 == 0 ? static_cast<std::uint8_t>(224 + r / 3 % 12) : kPieces[r / 3 % kPieces.size()],
           static_cast<std::uint8_t>(r % 2 ? 0x17 : 0x70)};
    }
    std::vector<TerminalCell> out(static_cast<std::size_t>(layout.width()), TerminalCell{U'\0', 0});
    std::array<std::uint8_t, kColumns> column{};
    layout.lay_out(row, shown, trial % 5 != 0, out, column);
    for (std::size_t t = 0; t < out.size(); ++t) ASSERT_NE(out[t].ch, U'\0') << "trial " << trial << " column " << t;
    for (int x = 1; x < kColumns; ++x)
      ASSERT_LT(column[static_cast<std::size_t>(x - 1)], column[static_cast<std::size_t>(x)]) << "trial " << trial << " cell " << x;
  }
}

// On an 80-column terminal every cell, the binary digits included, is drawn in its own
// column, as it is, in its own colours.
TEST(ColumnLayout, NarrowIsTheGridItself) {
  std::array<char32_t, 256> shown{};
  for (std::size_t c = 0; c < 256; ++c) shown[c] = cp865::kGlyphs[c];
  std::array<Cell, kColumns> row{};
  for (int x = 0; x < kColumns; ++x)
    row[static_cast<std::size_t>(x)] = {static_cast<std::uint8_t>(x % 3 == 0 ? 224 + x % 12 : 'A' + x % 26),
                                        static_cast<std::uint8_t>(x % 2 ? 0x17 : 0x70)};
  std::vector<TerminalCell> out(80);
  std::array<std::uint8_t, kColumns> column{};
  ColumnLayout::narrow().lay_out(row, shown, true, out, column);
  for (std::size_t x = 0; x < 80; ++x) {
    EXPECT_EQ(column[x], x) << x;
    EXPECT_EQ(out[x], (TerminalCell{shown[row[x].ch], row[x].attr})) << x;
  }
}

TEST(WideTerminal, TheCursorStandsOnItsCellAndALargerTerminalCentresTheScreen) {
  Screen screen = load_golden_screen("main_screen_colour");
  overlays()[4].draw(screen);  // the input dialog, the cursor after the name
  redefine_digits(screen);
  Renderer renderer(ansi_strings(), ColourMode::kAnsi16, layout::kBinaryFields);
  renderer.set_terminal_size(120, 40);
  VirtualTerminal term(120, 40);
  term.apply(renderer.frame(screen));
  const int left = (120 - kWideColumns) / 2, top = (40 - kRows) / 2;
  EXPECT_EQ(term.row(top).substr(0, static_cast<std::size_t>(left) + 5), std::string(static_cast<std::size_t>(left), ' ') + "BREKO");
  for (int y = 0; y < top; ++y) EXPECT_EQ(term.row(y), std::string(120, ' ')) << "margin row " << y;
  // The cursor is after "LØKKE.BRK" however the extra columns fell.
  const std::string dialog_row = term.row(top + 5);
  const std::size_t name_end = dialog_row.find("LØKKE.BRK") + std::string("LØKKE.BRK").size();
  int column = 0;  // of the byte after the name: characters, not bytes, before it
  for (std::size_t i = 0; i < name_end; ++i) column += (static_cast<unsigned char>(dialog_row[i]) & 0xC0) != 0x80;
  EXPECT_EQ(term.y(), top + 5);
  EXPECT_EQ(term.x(), column);
  // Before the digits are redefined (the title screen) the grid is drawn as it is, centred.
  Screen plain = load_golden_screen("main_screen_colour");
  plain.version = 1;
  Renderer title(ansi_strings(), ColourMode::kAnsi16, layout::kBinaryFields);
  title.set_terminal_size(120, 40);
  VirtualTerminal t2(120, 40);
  t2.apply(title.frame(plain));
  const std::size_t narrow_left = (120 - kColumns) / 2;
  EXPECT_EQ(t2.row(top).substr(0, narrow_left + 5), std::string(narrow_left, ' ') + "BREKO");
}

}  // namespace
}  // namespace breko::terminal
