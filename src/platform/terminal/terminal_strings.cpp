/*
 * Supplies default control strings, strips delay marks from terminfo strings and picks a colour
 * mode; the three functions share no state and can be called in any order.
 */
#include "platform/terminal/terminal_strings.h"

#include <string_view>

namespace breko::terminal {

TerminalStrings ansi_strings() {
  TerminalStrings s;
  s.enter = "\x1b[?1049h\x1b[?7l";
  s.leave = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
  s.clear = "\x1b[H\x1b[2J";
  s.attributes_off = "\x1b[0m";
  s.bold = "\x1b[1m";
  s.blink = "\x1b[5m";
  s.reverse = "\x1b[7m";
  s.hide_cursor = "\x1b[?25l";
  s.show_cursor = "\x1b[?25h\x1b[2 q";
  s.bell = "\a";
  // Codes 30..37 land at 0..7 and 90..97 at 8..15: i = 1 gives "\x1b[31m" at 1 and "\x1b[91m" at
  // 9.
  for (int i = 0; i < 8; ++i) {
    s.foreground[static_cast<std::size_t>(i)] = "\x1b[3" + std::to_string(i) + "m";
    s.foreground[static_cast<std::size_t>(i + 8)] = "\x1b[9" + std::to_string(i) + "m";
    s.background[static_cast<std::size_t>(i)] = "\x1b[4" + std::to_string(i) + "m";
  }
  s.colours = 16;
  s.indexed_foreground = [](int i) { return "\x1b[38;5;" + std::to_string(i) + "m"; };
  s.indexed_background = [](int i) { return "\x1b[48;5;" + std::to_string(i) + "m"; };
  // The sequence counts from 1 and takes the row first: x = 4, y = 2 becomes "\x1b[3;5H".
  s.move_to = [](int x, int y) {
    return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
  };
  return s;
}

std::string without_padding(std::string_view cap) {
  std::string out;
  out.reserve(cap.size());
  std::size_t i = 0;
  while (i < cap.size()) {
    if (cap.substr(i, 2) == "$<") {
      // j scans ahead while i stays on the "$", so a malformed mark such as "$<x>" is still copied
      // whole.
      std::size_t j = i + 2;
      const auto digits = [&] {
        const std::size_t from = j;
        while (j < cap.size() && cap[j] >= '0' && cap[j] <= '9') ++j;
        return j > from;
      };
      bool ok = digits();
      if (ok && j < cap.size() && cap[j] == '.') {
        ++j;
        digits();
      }
      while (ok && j < cap.size() && (cap[j] == '*' || cap[j] == '/')) ++j;
      if (ok && j < cap.size() && cap[j] == '>') {
        i = j + 1;
        continue;
      }
    }
    out += cap[i++];
  }
  return out;
}

ColourMode choose_colour_mode(const char* no_color, const char* colorterm, int terminal_colours) {
  // Tested first, so NO_COLOR or fewer than 8 colours overrules COLORTERM.
  if ((no_color != nullptr && *no_color != '\0') || terminal_colours < 8)
    return ColourMode::kMonochrome;
  // A string_view must not be built from null, so an unset value becomes empty and matches neither
  // name.
  const std::string_view ct = colorterm != nullptr ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColourMode::kTrueColour;
  if (terminal_colours >= 256) return ColourMode::kIndexed256;
  // Counts between the steps round down: 88 colours gives kAnsi16.
  return terminal_colours >= 16 ? ColourMode::kAnsi16 : ColourMode::kAnsi8;
}

}  // namespace breko::terminal
