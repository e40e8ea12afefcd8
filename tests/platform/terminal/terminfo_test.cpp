/*
 * Checks how a terminal type's name becomes the strings the terminal frontend sends, and how its
 * colour mode is chosen. load_terminfo gives an optional TerminalStrings, or no value and a
 * message in error, and the tests compare its strings byte for byte or search them for a piece.
 * The padding and colour-mode tests load no terminal entry: they run tables of arguments through
 * without_padding and choose_colour_mode.
 */
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_strings.h"

namespace breko::terminal {
namespace {

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

enum class Holds { kExactly, kWithin, kNot };

// One string a terminal type's entry must give: exactly, somewhere within it, or nowhere.
struct EntryCheck {
  const char* type;
  const char* what;
  // A plain function pointer, so a row can use a lambda without captures to call move or pick one
  // colour from an array.
  std::string (*get)(const TerminalStrings&);
  Holds holds;
  std::string part;
  const char* why;
};

std::string colours(const TerminalStrings& s) { return std::to_string(s.colours); }
std::string show_cursor(const TerminalStrings& s) { return s.show_cursor; }

TEST(Terminfo, EachTypeGivesWhatItNeeds) {
  // move takes column then row, counted from 0, while the sequence has row then column, counted
  // from 1: move(79, 24) gives row 25, column 80. Colours from 8 up are the bright ones, so
  // foreground[9] is 90 + 9 - 8 = 91, and screen with its 8 colours has an empty string at 8.
  const EntryCheck checks[] = {
      {"tmux-256color", "move(0, 0)", [](const TerminalStrings& s) { return s.move(0, 0); },
       Holds::kExactly, "\x1b[1;1H", ""},
      {"tmux-256color", "move(79, 24)", [](const TerminalStrings& s) { return s.move(79, 24); },
       Holds::kExactly, "\x1b[25;80H", ""},
      {"tmux-256color", "foreground[9]", [](const TerminalStrings& s) { return s.foreground[9]; },
       Holds::kExactly, "\x1b[91m", ""},
      {"tmux-256color", "background[4]", [](const TerminalStrings& s) { return s.background[4]; },
       Holds::kExactly, "\x1b[44m", ""},
      {"tmux-256color", "colours", colours, Holds::kExactly, "256", ""},
      {"tmux-256color", "indexed_foreground(130)",
       [](const TerminalStrings& s) { return s.indexed_foreground(130); }, Holds::kExactly,
       "\x1b[38;5;130m", ""},
      {"tmux-256color", "indexed_background(19)",
       [](const TerminalStrings& s) { return s.indexed_background(19); }, Holds::kExactly,
       "\x1b[48;5;19m", ""},
      {"tmux-256color", "show_cursor", show_cursor, Holds::kWithin, "\x1b[2 q", "a steady block"},
      {"tmux-256color", "enter", [](const TerminalStrings& s) { return s.enter; },
       Holds::kWithin, "\x1b[?1049h", ""},
      {"tmux-256color", "leave", [](const TerminalStrings& s) { return s.leave; },
       Holds::kWithin, "\x1b[?1049l", ""},
      {"tmux-256color", "leave", [](const TerminalStrings& s) { return s.leave; },
       Holds::kWithin, "\x1b[0 q", "the user's own cursor shape"},
      {"screen", "colours", colours, Holds::kExactly, "8", ""},
      {"screen", "foreground[8]", [](const TerminalStrings& s) { return s.foreground[8]; },
       Holds::kExactly, "", "no bright colours"},
      {"screen", "show_cursor", show_cursor, Holds::kWithin, "\x1b[2 q", "still a block"},
      {"linux", "show_cursor", show_cursor, Holds::kNot, " q", "the console would print the q"},
      {"linux", "show_cursor", show_cursor, Holds::kWithin, "\x1b[?8c", "its own block cursor"},
  };
  for (const EntryCheck& c : checks) {
    // The rows share the lines below, so without this trace a failure would not tell which row it
    // came from.
    SCOPED_TRACE(std::string(c.type) + " " + c.what + ": " + c.why);
    std::string error;
    const auto s = load_terminfo(STDERR_FILENO, c.type, error);
    ASSERT_TRUE(s.has_value()) << error;
    const std::string got = c.get(*s);
    switch (c.holds) {
      case Holds::kExactly:
        EXPECT_EQ(got, c.part);
        break;
      case Holds::kWithin:
        EXPECT_TRUE(contains(got, c.part)) << got;
        break;
      case Holds::kNot:
        EXPECT_FALSE(contains(got, c.part)) << got;
        break;
    }
  }
}

TEST(Terminfo, AnUnknownTypeIsTakenAsAnsiAndADumbOneIsRefused) {
  std::string error;
  const auto unknown = load_terminfo(STDERR_FILENO, "no-such-terminal-here", error);
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->move(4, 2), "\x1b[3;5H");
  for (const char* type : {"dumb", ""}) {
    // Emptied so that the message found for the second type cannot be the one left by the first.
    error.clear();
    EXPECT_FALSE(load_terminfo(STDERR_FILENO, type, error).has_value()) << type;
    // The message is in Danish and names cursor control, so a change of its wording has to be made
    // here too.
    EXPECT_NE(error.find("markørstyring"), std::string::npos) << error;
  }
  EXPECT_FALSE(load_terminfo(STDERR_FILENO, nullptr, error).has_value());
}

TEST(Padding, MarksAreDroppedAndAnythingElseKept) {
  struct Case {
    const char* cap;
    const char* sent;
  };
  for (const Case& c : {
           Case{"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
           Case{"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
           Case{"$<2>\x1b[7m$<2.5*/>x", "\x1b[7mx"},
           Case{"$<*>", "$<*>"},    // no delay in it: text, as tputs leaves it
           Case{"a$<12", "a$<12"},  // never closed
           Case{"$<1x>", "$<1x>"},
           Case{"$$<3>", "$"},
           Case{"", ""},
       })
    EXPECT_EQ(without_padding(c.cap), c.sent) << c.cap;
}

// Every string the program sends, for each type this machine's terminfo has: none carries a
// padding mark, which a terminal would show as text.
TEST(Terminfo, NoStringCarriesPadding) {
  for (const char* type : {"vt100", "vt102", "vt220", "xterm", "xterm-256color", "screen", "screen-256color",
                           "tmux-256color", "linux", "putty", "rxvt-unicode", "alacritty", "kitty", "foot"}) {
    std::string error;
    const auto s = load_terminfo(STDERR_FILENO, type, error);
    ASSERT_TRUE(s.has_value()) << type << ": " << error;
    // The moves are made with real numbers, since padding may follow the parameters in the entry,
    // as in the $<5> case above.
    std::vector<std::string> sent = {s->enter, s->leave, s->clear, s->attributes_off, s->bold, s->blink,
                                     s->reverse, s->hide_cursor, s->show_cursor, s->bell,
                                     s->move(0, 0), s->move(91, 39)};
    // A colour a type lacks may be an empty string, which passes, so the arrays can be added
    // whole.
    sent.insert(sent.end(), s->foreground.begin(), s->foreground.end());
    sent.insert(sent.end(), s->background.begin(), s->background.end());
    for (const std::string& str : sent) EXPECT_FALSE(contains(str, "$<")) << type << ": " << str;
  }
  std::string error;
  const auto vt100 = load_terminfo(STDERR_FILENO, "vt100", error);
  ASSERT_TRUE(vt100.has_value());
  EXPECT_EQ(vt100->move(4, 2), "\x1b[3;5H");
}

TEST(ColourMode, FollowsNoColorColortermAndTheTerminal) {
  struct Case {
    // Null stands for an unset variable; the failure message prints a dash for it, since a null
    // char pointer must not be streamed.
    const char* no_color;
    const char* colorterm;
    int colours;
    ColourMode mode;
  };
  // The rows fix the order of the rules. A non-empty NO_COLOR wins; then a count of -1 or 2 gives
  // monochrome even with truecolor; then truecolor or 24bit lifts even 8 colours to true colour.
  // Another value, such as yes, leaves the choice to the count, which is rounded down to a
  // supported size: 88 gives kAnsi16.
  for (const Case& c : {
           Case{nullptr, nullptr, 256, ColourMode::kIndexed256},
           Case{nullptr, nullptr, 88, ColourMode::kAnsi16},
           Case{nullptr, nullptr, 16, ColourMode::kAnsi16},
           Case{nullptr, nullptr, 8, ColourMode::kAnsi8},
           Case{nullptr, "truecolor", 256, ColourMode::kTrueColour},
           Case{nullptr, "24bit", 8, ColourMode::kTrueColour},
           Case{nullptr, "yes", 256, ColourMode::kIndexed256},
           Case{nullptr, "yes", 16, ColourMode::kAnsi16},
           Case{"1", "truecolor", 256, ColourMode::kMonochrome},
           Case{"", nullptr, 16, ColourMode::kAnsi16},  // NO_COLOR counts only when not empty
           Case{"1", nullptr, 256, ColourMode::kMonochrome},
           Case{nullptr, nullptr, -1, ColourMode::kMonochrome},
           Case{nullptr, "truecolor", 2, ColourMode::kMonochrome},
       })
    EXPECT_EQ(choose_colour_mode(c.no_color, c.colorterm, c.colours), c.mode)
        << (c.no_color ? c.no_color : "-") << " " << (c.colorterm ? c.colorterm : "-") << " "
        << c.colours;
}

}  // namespace
}  // namespace breko::terminal
