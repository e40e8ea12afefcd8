#include "platform/terminal/terminfo.h"

#include <string_view>

#include "platform/cp865.h"

// term.h defines the capabilities' long names as macros; it comes last and only here.
#include <term.h>
#undef bell
#undef lines
#undef columns

namespace breko::terminal {

using namespace breko::literals;

namespace {

// As terminfo has it, padding marks included: for the strings that go through tiparm first.
std::string parametrised(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// Every string sent goes without its padding marks, or a terminal shows them as text.
std::string capability(const char* name) { return without_padding(parametrised(name)); }

std::string with_parameter(const std::string& cap, long p) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), p);
  return s != nullptr ? without_padding(s) : std::string();
}

std::string with_parameters(const std::string& cap, long p1, long p2) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s != nullptr ? without_padding(s) : std::string();
}

std::string cannot_place_cursor(std::string_view type) {
  return cp865::to_utf8(
             "BREKO kan ikke vise sin skærm i en terminal uden markørstyring (TERM="_cp) +
         std::string(type) + ").";
}

}  // namespace

std::optional<TerminalStrings> load_terminfo(int fd, const char* term, std::string& error) {
  const std::string_view type = term != nullptr ? term : "";
  if (type.empty() || type == "dumb") {
    error = cannot_place_cursor(type);
    return std::nullopt;
  }
  int status = 0;
  // A type this host's terminfo does not know (say a new terminal's, over SSH) is most likely
  // one more ANSI terminal.
  if (setupterm(std::string(type).c_str(), fd, &status) != 0) return ansi_strings();

  TerminalStrings s;
  const std::string cup = parametrised("cup");
  if (cup.empty()) {
    del_curterm(cur_term);
    error = cannot_place_cursor(type);
    return std::nullopt;
  }
  // tiparm needs no terminal loaded: the entry can go once its strings are read.
  s.move_to = [cup](int x, int y) { return with_parameters(cup, y, x); };

  const std::string civis = capability("civis");
  const std::string cnorm = capability("cnorm");
  const std::string ss = parametrised("Ss");
  s.hide_cursor = civis;
  // A steady block: Ss where terminfo has it, else the same xterm sequence, which tmux and
  // screen take whatever their entry says and other terminals ignore, except the linux console,
  // which would print its last letter; there the "very visible" cursor is the block.
  std::string reset_shape;
  if (!ss.empty() || !type.starts_with("linux")) {
    s.show_cursor = cnorm + (ss.empty() ? std::string("\x1b[2 q") : with_parameter(ss, 2));
    reset_shape = "\x1b[0 q";  // the user's own shape; Se in some entries is a block again
  } else {
    const std::string cvvis = capability("cvvis");
    s.show_cursor = cvvis.empty() ? cnorm : cvvis;
  }
  s.attributes_off = capability("sgr0");
  s.bold = capability("bold");
  s.blink = capability("blink");
  s.reverse = capability("rev");
  s.clear = capability("clear");
  s.bell = capability("bel");
  s.enter = capability("smcup") + capability("rmam");
  s.leave = s.attributes_off + reset_shape + cnorm + capability("smam") + capability("rmcup");
  s.colours = tigetnum("colors");
  const std::string setaf = parametrised("setaf");
  const std::string setab = parametrised("setab");
  for (int i = 0; i < 16 && i < s.colours; ++i)
    s.foreground[static_cast<std::size_t>(i)] = with_parameter(setaf, i);
  for (int i = 0; i < 8 && i < s.colours; ++i)
    s.background[static_cast<std::size_t>(i)] = with_parameter(setab, i);
  s.indexed_foreground = [setaf](int i) { return with_parameter(setaf, i); };
  s.indexed_background = [setab](int i) { return with_parameter(setab, i); };
  if (s.clear.empty()) s.clear = s.move(0, 0) + capability("ed");
  del_curterm(cur_term);
  return s;
}

}  // namespace breko::terminal
