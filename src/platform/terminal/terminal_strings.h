// The control strings a terminal is driven with, looked up once when the frontend opens (from
// terminfo, or the ANSI defaults below) so that everything built from them stays pure.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"

namespace breko::terminal {

enum class ColourMode {
  kMonochrome,  // reverse, bold and blink only
  kAnsi8,       // 8 colours, bright foregrounds as bold
  kAnsi16,      // 16 colours
  kTrueColour,  // the VGA palette itself
};

struct TerminalStrings {
  std::string enter;  // alternate screen, no automatic margins
  std::string leave;  // undoes `enter`, the cursor shown and its shape reset
  std::string clear;  // blank screen in the default colours, cursor home
  std::string attributes_off;
  std::string bold, blink, reverse;
  std::string hide_cursor;
  std::string show_cursor;  // visible as a block
  std::string bell;
  // setaf for the ANSI colours 0..15 (8..15 empty where the terminal has 8) and setab for 0..7.
  std::array<std::string, 16> foreground;
  std::array<std::string, 8> background;
  int colours = 8;
  // cursor_address for every cell of the 80x25 grid, row-major.
  std::vector<std::string> moves;

  const std::string& move(int x, int y) const {
    return moves[static_cast<std::size_t>(y * kColumns + x)];
  }
};

// The ECMA-48 strings every current terminal understands (xterm, tmux, screen, the linux
// console): for tests, and for a terminal type that terminfo does not know.
TerminalStrings ansi_strings();

// Which colours to use: none with NO_COLOR set (non-empty) or a terminal without colours, the
// VGA palette where COLORTERM says truecolor or 24bit, else what the terminal has.
ColourMode choose_colour_mode(const char* no_color, const char* colorterm, int terminal_colours);

}  // namespace breko::terminal
