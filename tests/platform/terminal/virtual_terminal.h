// Just enough of a terminal to replay the renderer's frames, for the terminal frontend's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp865.h"

namespace breko::terminal {

// Just enough of a terminal to replay frames: cursor moves, clear, SGR colours, UTF-8 text,
// no automatic margins. Each cell keeps its character and the colours it was written with.
class VirtualTerminal {
 public:
  explicit VirtualTerminal(int cols = kColumns, int rows = kRows)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

  struct Attr {
    // The text keeps the form the colour was set in, ansi9, idx130 or 1,2,3, so a test can tell
    // which kind of sequence was sent.
    std::string fg = "default", bg = "default";
    bool bold = false, blink = false, reverse = false;
    bool operator==(const Attr&) const = default;
  };
  struct VCell {
    char32_t ch = U' ';
    Attr attr;
  };

  // The cursor and attributes carry over between calls, but an escape sequence must be whole
  // within one.
  void apply(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        i = escape(bytes, i);
        continue;
      }
      if (bytes[i] == '\a') {
        ++bells;
        ++i;
        continue;
      }
      // decode_utf8 has to move i past the character, since nothing else here does so for text.
      const auto c = cp865::decode_utf8(bytes, i);
      ASSERT_TRUE(c.has_value());
      at(x_, y_) = {*c, attr_};
      // In the last column the cursor stays, and the next character overwrites that cell instead
      // of wrapping.
      if (x_ < cols_ - 1) ++x_;
    }
  }

  std::string row(int y) const {
    std::string s;
    for (int x = 0; x < cols_; ++x)
      cp865::append_utf8(s, cells_[static_cast<std::size_t>(y * cols_ + x)].ch);
    return s;
  }
  const VCell& cell(int x, int y) const {
    return cells_[static_cast<std::size_t>(y * cols_ + x)];
  }
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool cursor_visible = true;
  bool block_cursor = false;
  int bells = 0;

 private:
  VCell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }

  // Takes the index of the ESC and returns the one after the sequence, so unhandled sequences such
  // as ESC [?1049h are skipped without effect.
  std::size_t escape(const std::string& b, std::size_t i) {
    EXPECT_LT(i + 1, b.size());
    if (b[i + 1] != '[') return i + 2;
    std::size_t j = i + 2;
    std::string params;
    while (j < b.size() && (b[j] < 0x40 || b[j] > 0x7E)) params += b[j++];
    // In a cut-off sequence this reads the string's closing null, which matches nothing below, and
    // the index returned ends the loop in apply.
    const char final = b[j];
    if (final == 'H') {
      // Rows and columns count from 1 and are not clamped: 25;80 gives y 24, x 79, and no
      // parameters go home to 0, 0.
      const auto semi = params.find(';');
      y_ = params.empty() ? 0 : std::stoi(params.substr(0, semi)) - 1;
      x_ = semi == std::string::npos ? 0 : std::stoi(params.substr(semi + 1)) - 1;
    } else if (final == 'J' && params == "2") {
      // Cleared cells take the current colours, and the cursor stays put.
      std::fill(cells_.begin(), cells_.end(), VCell{U' ', attr_});
    } else if (final == 'm') {
      sgr(params);
    } else if (params == "?25" && final == 'l') {
      cursor_visible = false;
    } else if (params == "?25" && final == 'h') {
      cursor_visible = true;
    } else if (params == "2 " && final == 'q') {
      block_cursor = true;
    }
    return j + 1;
  }

  void sgr(const std::string& params) {
    std::vector<int> p;
    std::size_t pos = 0;
    // The <= gives an empty string one parameter, 0, so ESC [m resets the attributes.
    while (pos <= params.size()) {
      const auto end = std::min(params.find(';', pos), params.size());
      p.push_back(end == pos ? 0 : std::stoi(params.substr(pos, end - pos)));
      pos = end + 1;
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
      // Bright 91 becomes ansi9 by 91 - 82, plain 31 becomes ansi1 by 31 - 30.
      const int v = p[k];
      if (v == 0)
        attr_ = {};
      else if (v == 1)
        attr_.bold = true;
      else if (v == 5)
        attr_.blink = true;
      else if (v == 7)
        attr_.reverse = true;
      else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
        attr_.fg = "ansi" + std::to_string(v >= 90 ? v - 82 : v - 30);
      else if (v >= 40 && v <= 47)
        attr_.bg = "ansi" + std::to_string(v - 40);
      else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        (v == 38 ? attr_.fg : attr_.bg) = std::to_string(p[k + 2]) + "," +
                                          std::to_string(p[k + 3]) + "," + std::to_string(p[k + 4]);
        // Skips the parameters already used; otherwise 38;2;1;5;7 would also set bold, blink and
        // reverse.
        k += 4;
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? attr_.fg : attr_.bg) = "idx" + std::to_string(p[k + 2]);
        k += 2;
      }
    }
  }

  int cols_, rows_;
  std::vector<VCell> cells_;
  Attr attr_;
  int x_ = 0, y_ = 0;
};

}  // namespace breko::terminal
