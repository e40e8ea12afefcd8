#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/terminal/terminal_strings.h"

namespace breko::terminal {
namespace {

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

TEST(Terminfo, Tmux256ColourHasEverythingItNeeds) {
  std::string error;
  const auto s = load_terminfo(STDERR_FILENO, "tmux-256color", error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->move(0, 0), "\x1b[1;1H");
  EXPECT_EQ(s->move(79, 24), "\x1b[25;80H");
  EXPECT_GE(s->colours, 16);
  EXPECT_EQ(s->foreground[9], "\x1b[91m");
  EXPECT_EQ(s->background[4], "\x1b[44m");
  EXPECT_EQ(s->colours, 256);
  EXPECT_EQ(s->indexed_foreground(130), "\x1b[38;5;130m");
  EXPECT_EQ(s->indexed_background(19), "\x1b[48;5;19m");
  EXPECT_TRUE(contains(s->show_cursor, "\x1b[2 q")) << "a steady block";
  EXPECT_TRUE(contains(s->enter, "\x1b[?1049h"));
  EXPECT_TRUE(contains(s->leave, "\x1b[?1049l"));
  EXPECT_TRUE(contains(s->leave, "\x1b[0 q")) << "the user's own cursor shape";
}

TEST(Terminfo, ScreenHasEightColoursAndStillABlockCursor) {
  std::string error;
  const auto s = load_terminfo(STDERR_FILENO, "screen", error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->colours, 8);
  EXPECT_TRUE(s->foreground[8].empty());
  EXPECT_TRUE(contains(s->show_cursor, "\x1b[2 q"));
}

TEST(Terminfo, TheLinuxConsoleGetsItsOwnBlockCursor) {
  std::string error;
  const auto s = load_terminfo(STDERR_FILENO, "linux", error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_FALSE(contains(s->show_cursor, " q")) << "the console would print the q";
  EXPECT_TRUE(contains(s->show_cursor, "\x1b[?8c"));
}

TEST(Terminfo, AnUnknownTypeIsTakenAsAnsiAndADumbOneIsRefused) {
  std::string error;
  const auto unknown = load_terminfo(STDERR_FILENO, "no-such-terminal-here", error);
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->move(4, 2), "\x1b[3;5H");
  for (const char* type : {"dumb", ""}) {
    error.clear();
    EXPECT_FALSE(load_terminfo(STDERR_FILENO, type, error).has_value()) << type;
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
    std::vector<std::string> sent = {s->enter, s->leave, s->clear, s->attributes_off, s->bold, s->blink,
                                     s->reverse, s->hide_cursor, s->show_cursor, s->bell,
                                     s->move(0, 0), s->move(91, 39)};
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
    const char* no_color;
    const char* colorterm;
    int colours;
    ColourMode mode;
  };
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
