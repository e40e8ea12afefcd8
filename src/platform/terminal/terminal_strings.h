// The control strings a terminal is driven with, looked up once when the frontend opens (from
// terminfo, or the ANSI defaults below) so that everything built from them stays pure.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace breko::terminal {

enum class ColourMode {
  kMonochrome,  // reverse, bold and blink only
  kAnsi8,       // 8 colours, bright foregrounds as bold
  kAnsi16,      // 16 colours
  kIndexed256,  // the VGA palette's nearest of the 256-colour palette's fixed colours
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
  // setaf and setab for any colour index below `colours`; the 256-colour path uses them.
  std::function<std::string(int index)> indexed_foreground, indexed_background;
  // cursor_address (cup) for the terminal's column x, row y (0-based), anywhere on the terminal: a
  // larger terminal shows the grid centred.
  std::function<std::string(int x, int y)> move_to;

  std::string move(int x, int y) const { return move_to(x, y); }
};

// The ECMA-48 strings every current terminal understands (xterm, tmux, screen, the linux
// console): for tests, and for a terminal type that terminfo does not know.
TerminalStrings ansi_strings();

// `cap` with its padding removed: terminfo marks a delay as $<N>, $<N*>, $<N/> (N may have one
// decimal), which tputs turns into a pause or filler characters and never sends. No terminal
// this program meets needs the pause, so the marks are dropped; any other "$<" stays as text,
// as tputs leaves it.
std::string without_padding(std::string_view cap);

// Which colours to use: none with NO_COLOR set (non-empty) or a terminal without colours, the
// VGA palette where COLORTERM says truecolor or 24bit, its nearest 256-colour indices where the
// terminal has 256 or more, else its 16 or 8 ANSI colours.
ColourMode choose_colour_mode(const char* no_color, const char* colorterm, int terminal_colours);

}  // namespace breko::terminal
