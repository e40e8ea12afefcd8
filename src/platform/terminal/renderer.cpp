#include "platform/terminal/renderer.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp865.h"
#include "platform/terminal/glyph_stand_in.h"

namespace breko::terminal {

using namespace breko::literals;

namespace {

// The PC's colour numbers in ANSI order: the PC counts blue as 1, ANSI counts red.
constexpr std::array<int, 8> kAnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The entry of the 256-colour palette nearest to `c`, among its fixed ones: the 6x6x6 cube
// (16..231) and the grey ramp (232..255). Indices 0..15 are left out, since terminals let
// users change them.
int nearest_indexed(std::uint32_t c) {
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const auto distance = [c](int r, int g, int b) {
    const int dr = static_cast<int>(c >> 16) - r;
    const int dg = static_cast<int>((c >> 8) & 0xFF) - g;
    const int db = static_cast<int>(c & 0xFF) - b;
    return dr * dr + dg * dg + db * db;
  };
  int best = 16, best_distance = distance(0, 0, 0);
  const auto consider = [&](int index, int r, int g, int b) {
    if (const int d = distance(r, g, b); d < best_distance) {
      best = index;
      best_distance = d;
    }
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        consider(16 + 36 * r + 6 * g + b, kLevels[static_cast<std::size_t>(r)],
                 kLevels[static_cast<std::size_t>(g)], kLevels[static_cast<std::size_t>(b)]);
  for (int k = 0; k < 24; ++k) consider(232 + k, 8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
  return best;
}

std::string rgb(std::uint32_t c) {
  return std::to_string(c >> 16) + ";" + std::to_string((c >> 8) & 0xFF) + ";" +
         std::to_string(c & 0xFF);
}

// Greedy word wrap to `width` columns; a word longer than the width is cut.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string word(text.substr(pos, end - pos));
    pos = end + 1;
    // At width 10 a word of 25 characters gives two full lines, and its last 5 characters go on as
    // an ordinary word. The line begun before it is flushed first to keep the order.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width)
      lines.push_back(std::exchange(line, {}));
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

Renderer::Renderer(TerminalStrings strings, ColourMode mode, BinaryFields binary_fields)
    : strings_(std::move(strings)), mode_(mode), wide_(ColumnLayout::wide(binary_fields)) {
  for (std::size_t code = 0; code < 256; ++code) shown_[code] = cp865::kGlyphs[code];
  build_attributes();
  set_terminal_size(kColumns, kRows);
}

void Renderer::build_attributes() {
  for (int a = 0; a < 256; ++a) {
    const Cell c{' ', static_cast<std::uint8_t>(a)};
    const int fg = c.foreground();
    const int bg = c.background();
    std::string s = strings_.attributes_off;
    if (c.blink()) s += strings_.blink;
    switch (mode_) {
      case ColourMode::kMonochrome:
        // Light backgrounds as reverse video, bright foregrounds as bold. Text in equal colours
        // (the FILE status line's drive and name, 0 on 0 in the monochrome scheme) would vanish:
        // it is drawn the other way round from its surroundings instead.
        if ((bg != 0) != (fg == bg)) s += strings_.reverse;
        if (fg >= 8) s += strings_.bold;
        break;
      case ColourMode::kAnsi8:
        if (fg >= 8) s += strings_.bold;
        s += strings_.foreground[static_cast<std::size_t>(kAnsiOrder[static_cast<std::size_t>(fg & 7)])];
        s += strings_.background[static_cast<std::size_t>(kAnsiOrder[static_cast<std::size_t>(bg)])];
        break;
      case ColourMode::kAnsi16:
        s += strings_.foreground[static_cast<std::size_t>(kAnsiOrder[static_cast<std::size_t>(fg & 7)] + (fg & 8))];
        s += strings_.background[static_cast<std::size_t>(kAnsiOrder[static_cast<std::size_t>(bg)])];
        break;
      case ColourMode::kIndexed256:
        s += strings_.indexed_foreground(nearest_indexed(kVgaPalette[static_cast<std::size_t>(fg)]));
        s += strings_.indexed_background(nearest_indexed(kVgaPalette[static_cast<std::size_t>(bg)]));
        break;
      case ColourMode::kTrueColour:
        s += "\x1b[38;2;" + rgb(kVgaPalette[static_cast<std::size_t>(fg)]) + ";48;2;" +
             rgb(kVgaPalette[static_cast<std::size_t>(bg)]) + "m";
        break;
    }
    sgr_[static_cast<std::size_t>(a)] = std::move(s);
  }
}

void Renderer::set_terminal_size(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  choose_layout();
}

int Renderer::wanted_width() const {
  // Plain digits only once the program shows binary words: the title screen before and the
  // farewell after keep their own shape.
  return wide_.is_wide() && cols_ >= wide_.width() && redefined_digits_ ? wide_.width() : kColumns;
}

void Renderer::choose_layout() {
  layout_ = wanted_width() == kColumns ? ColumnLayout::narrow() : wide_;
  left_ = std::max(0, (cols_ - layout_.width()) / 2);
  top_ = std::max(0, (rows_ - kRows) / 2);
  build_moves();
  build_margins();
  const std::size_t cells = static_cast<std::size_t>(layout_.width() * kRows);
  sent_.assign(cells, TerminalCell{});
  image_.assign(cells, TerminalCell{});
  invalid_ = true;  // what the terminal shows is no longer known cell by cell
}

void Renderer::build_moves() {
  moves_.clear();
  moves_.reserve(static_cast<std::size_t>(layout_.width() * kRows));
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < layout_.width(); ++x) moves_.push_back(strings_.move(left_ + x, top_ + y));
}

void Renderer::build_margins() {
  // The terminal's own colours are all a monochrome one has; elsewhere the margins are black,
  // as a VGA's border is, whatever the terminal's background (often white).
  margins_.clear();
  if (mode_ == ColourMode::kMonochrome) return;
  const int right = left_ + layout_.width();
  const auto blank = [this](int from, int to, int row) {
    if (from < to) margins_ += strings_.move(from, row) + std::string(static_cast<std::size_t>(to - from), ' ');
  };
  for (int row = 0; row < rows_; ++row) {
    if (row >= top_ && row < top_ + kRows) {
      blank(0, left_, row);
      blank(right, cols_, row);
    } else {
      blank(0, cols_, row);
    }
  }
  if (!margins_.empty()) margins_ = sgr_[0] + margins_;
}

// Whether a code counts as redefined is judged against these bitmaps, so the characters chosen
// against the former ones no longer hold.
void Renderer::set_original_glyphs(const std::array<GlyphBitmap, 256>& glyphs) {
  original_ = glyphs;
  glyph_version_.fill(~std::uint32_t{0});  // look at every code again
  invalid_ = true;
}

void Renderer::update_glyphs(const Screen& screen) {
  for (std::size_t code = 0; code < 256; ++code) {
    if (screen.glyph_version[code] == glyph_version_[code]) continue;
    glyph_version_[code] = screen.glyph_version[code];
    // A new character needs no redraw of its own: the cells that use it come out different from
    // those sent and are picked up by the comparison in frame.
    shown_[code] = shown_character(static_cast<std::uint8_t>(code), screen.glyphs[code], original_[code]);
  }
  constexpr std::size_t kFirstStrip = 224, kLastStrip = 235;
  bool redefined = true;
  // All twelve strip codes must differ from their code page characters. While the program has
  // redefined only some of them, the digits do not count as redefined and the layout stays narrow.
  for (std::size_t code = kFirstStrip; code <= kLastStrip; ++code)
    redefined = redefined && shown_[code] != cp865::kGlyphs[code];
  if (redefined != redefined_digits_) {
    // Must be set before wanted_width, which reads it. On an 80-column terminal the width stays
    // the same, so the layout and the record of sent cells are kept.
    redefined_digits_ = redefined;
    if (wanted_width() != layout_.width()) choose_layout();
  }
}

std::string Renderer::frame(const Screen& screen) {
  std::string out;
  if (!changed(screen)) return out;
  update_glyphs(screen);
  const bool all = std::exchange(invalid_, false);
  if (all) out += strings_.attributes_off + strings_.clear + margins_;
  const int width = layout_.width();
  for (int y = 0; y < kRows; ++y)
    layout_.lay_out(std::span<const Cell, kColumns>(screen.cells.data() + y * kColumns, kColumns), shown_,
                    redefined_digits_,
                    std::span<TerminalCell>(image_).subspan(static_cast<std::size_t>(y * width),
                                                            static_cast<std::size_t>(width)),
                    columns_[static_cast<std::size_t>(y)]);
  int attr = -1;  // unknown after anything but our own SGR
  int at_x = -1, at_y = -1;
  bool hidden_for_drawing = false;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * width + x);
      const TerminalCell& cell = image_[i];
      if (!all && cell == sent_[i]) continue;
      sent_[i] = cell;
      if (cursor_shown_ && !hidden_for_drawing) {
        // The cursor would otherwise be seen running over the changed cells.
        out += strings_.hide_cursor;
        hidden_for_drawing = true;
      }
      if (x != at_x || y != at_y) out += move(x, y);
      if (cell.attr != attr) {
        out += sgr_[cell.attr];
        attr = cell.attr;
      }
      cp865::append_utf8(out, cell.ch);
      at_x = x + 1 < width ? x + 1 : -1;  // no automatic margins: the last column keeps it
      at_y = y;
    }
  }
  if (screen.cursor_visible) {
    const int cx = columns_[static_cast<std::size_t>(screen.cursor_y)][static_cast<std::size_t>(screen.cursor_x)];
    if (cx != at_x || screen.cursor_y != at_y || all) out += move(cx, screen.cursor_y);
    if (!cursor_shown_ || hidden_for_drawing || all) out += strings_.show_cursor;
  } else if (cursor_shown_ || all) {
    out += strings_.hide_cursor;
  }
  cursor_shown_ = screen.cursor_visible;
  version_ = screen.version;
  return out;
}

std::string Renderer::too_small(int cols, int rows) {
  // Named first: clang 14 crashes on a string built straight from a CP865 literal. A size is
  // one word to the wrapping: its blanks are kGlue until the lines are made.
  constexpr char kGlue = '\x01';
  constexpr std::string_view kTooSmall =
      "Vinduet er for lille til BREKO. Det skal være mindst 80\x01x\x01""25 tegn, nu er det "_cp;
  constexpr std::string_view kKeysDropped =
      " Indtil da bliver taster ikke brugt, men Ctrl-C afslutter BREKO."_cp;
  const std::string text = std::string(kTooSmall) + std::to_string(cols) + kGlue + "x" + kGlue +
                           std::to_string(rows) + "." + std::string(kKeysDropped);
  std::string out = strings_.attributes_off + strings_.clear + strings_.hide_cursor;
  cursor_shown_ = false;
  auto lines = wrap(text, static_cast<std::size_t>(std::max(cols, 1)));
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < std::min(rows, kRows); ++i) {
    std::replace(lines[i].begin(), lines[i].end(), kGlue, ' ');
    out += strings_.move(0, static_cast<int>(i)) + cp865::to_utf8(lines[i]);
  }
  invalid_ = true;
  return out;
}

std::string Renderer::text_lines(const Screen& screen) const {
  std::vector<std::string> rows;
  // Rows above the cursor are kept even when blank: with the cursor in row 5, rows 0 to 4 come
  // out, and text in row 7 extends that to row 7. An empty screen with the cursor in row 0 gives
  // -1 and so no lines.
  int last = screen.cursor_y - 1;
  for (int y = 0; y < kRows; ++y) {
    std::string row;
    for (int x = 0; x < kColumns; ++x) {
      const Cell& c = screen.at(x, y);
      cp865::append_utf8(row, shown_[c.ch]);
    }
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) last = std::max(last, y);
    rows.push_back(std::move(row));
  }
  std::string out;
  for (int y = 0; y <= last; ++y) out += rows[static_cast<std::size_t>(y)] + "\n";
  return out;
}

}  // namespace breko::terminal
