// The window frontend on SDL's offscreen video driver: no display needed. Events are pushed
// into SDL's queue as a window system would deliver them.
#include "platform/window/window_frontend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <thread>
#include <vector>

#include "picture_reading.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"
#include "platform/pc/vga_font.h"

namespace breko::window {
namespace {

using namespace breko::literals;

class WindowFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override { open(""); }
  void TearDown() override { SDL_SetHint(SDL_HINT_RENDER_DRIVER, ""); }

  // A fresh window on the offscreen driver; `render_driver` empty for SDL's own choice.
  void open(const char* render_driver) {
    console.reset();
    frontend.reset();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, render_driver);
    std::string error;
    frontend = WindowFrontend::open(error);
    ASSERT_TRUE(frontend) << "SDL's offscreen video driver did not open: " << error;
    console = std::make_unique<Console>(*frontend);
    WindowFrontend::install_font(*console);
    console->console_break_check(false);
  }

  void write_sample() {
    console->console_foreground(14);
    console->console_background(1);
    console->console_goto(1, 1);
    console->console_write("Å═"_cp);
  }
  // Lets the frontend present: a read presents before it waits.
  void present() {
    key_down(SDL_SCANCODE_SPACE, SDLK_SPACE);
    text(" ");
    console->console_read_key();
  }

  void key_down(SDL_Scancode sc, SDL_Keycode k, std::uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  void window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  }
  // Every key the console has now, after the frontend looked at the events.
  std::vector<int> keys() {
    // poll reads the clock every kPollsPerClockRead-th call and looks at most once a
    // millisecond; wait looks at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (unsigned i = 0; i < FramePacer::kPollsPerClockRead; ++i)
      if (console->console_key_pressed()) break;
    std::vector<int> out;
    while (console->console_key_pressed()) out.push_back(console->console_read_key());
    return out;
  }

  std::unique_ptr<WindowFrontend> frontend;
  std::unique_ptr<Console> console;
};

TEST_F(WindowFrontendTest, KeyPressesAndTextArriveOnceEach) {
  key_down(SDL_SCANCODE_F1, SDLK_F1);
  key_down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL);
  // A printable key brings a text event; only the text counts.
  key_down(SDL_SCANCODE_A, SDLK_a);
  text("a");
  key_down(SDL_SCANCODE_SEMICOLON, 0xE6);
  text("æ");
  // Ctrl-E brings no text; Alt-X may, and it is dropped.
  key_down(SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL);
  key_down(SDL_SCANCODE_X, SDLK_x, KMOD_LALT);
  text("x");
  key_down(SDL_SCANCODE_RETURN, SDLK_RETURN);
  // A dead key: no text for the accent, one for the letter it makes.
  key_down(SDL_SCANCODE_EQUALS, 0xB4);
  key_down(SDL_SCANCODE_E, SDLK_e);
  text("é");
  EXPECT_EQ(keys(), (std::vector<int>{0, scan::kF1, 0, scan::kCtrlPgDn, 'a', 0x91, key::kCtrlE, 0, 0x2D,
                                      key::kEnter, 0x82}));
}

// Shift+½ on a Danish keyboard is § at 15h; AltGr+E is €, which the code page lacks: it gives
// no key (the frontend beeps), and the keys after it arrive.
TEST_F(WindowFrontendTest, SectionSignArrivesAndTheEuroSignIsRefused) {
  key_down(SDL_SCANCODE_GRAVE, 0xA7, KMOD_LSHIFT);
  text("§");
  key_down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT);
  text("€");
  key_down(SDL_SCANCODE_A, SDLK_a);
  text("a");
  EXPECT_EQ(keys(), (std::vector<int>{0x15, 'a'}));
}

TEST_F(WindowFrontendTest, CtrlCIsABreakWhileBreakCheckingIsOn) {
  key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(keys(), std::vector<int>{key::kCtrlC});  // checking off: the code

  console->console_break_check(true);
  bool ended = false;
  console->set_break_handler([&] { ended = true; });
  key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (unsigned i = 0; i < FramePacer::kPollsPerClockRead; ++i) console->console_key_pressed();
  EXPECT_TRUE(console->has_pending_input());
  console->console_write("x");
  EXPECT_TRUE(ended);
}

TEST_F(WindowFrontendTest, ClosingTheWindowIsEscAndLeavesItOpen) {
  window_event(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(keys(), std::vector<int>{key::kEsc});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(keys(), std::vector<int>{key::kEsc});
  // Still there: keys go on arriving.
  key_down(SDL_SCANCODE_F1, SDLK_F1);
  EXPECT_EQ(keys(), (std::vector<int>{0, scan::kF1}));
}

TEST_F(WindowFrontendTest, WaitReturnsOnceAKeyArrives) {
  key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_EQ(console->console_read_key(), key::kEsc);
}

TEST_F(WindowFrontendTest, TheWindowShowsTheGrid) {
  write_sample();
  present();
  int w = 0, h = 0;
  const auto shot = frontend->snapshot(w, h);
  ASSERT_EQ(w, pc::kPixelWidth);
  ASSERT_EQ(h, pc::kPixelHeight);
  EXPECT_EQ(frontend->scale(), 1);
  const pc::testing::PixelView one{shot.data(), w, 0, 0, 1};
  EXPECT_EQ(pc::testing::read_cell(one, 1, 1, vga_font()).code, static_cast<std::uint8_t>("Å"_cp[0]));
  EXPECT_EQ(pc::testing::read_cell(one, 2, 1, vga_font()).code, static_cast<std::uint8_t>("═"_cp[0]));
  EXPECT_EQ(pc::testing::palette_index(one.at(0, 0)), 1);
  for (int y = 0; y < pc::kPixelHeight; y += 7)
    for (int x = 0; x < pc::kPixelWidth; x += 5)
      ASSERT_EQ(shot[static_cast<std::size_t>(y * w + x)], frontend->picture().pixel(x, y)) << x << "," << y;
}

TEST_F(WindowFrontendTest, ALargerWindowShowsThePictureAtTheLargestWholeScale) {
  // The offscreen driver's GL surface keeps its first size; its software one follows the window.
  open("software");
  write_sample();
  // Larger than twice the picture, not three times: doubled, centred, black around.
  SDL_SetWindowSize(frontend->sdl_window(), 1500, 900);
  present();
  int w = 0, h = 0;
  const auto shot = frontend->snapshot(w, h);
  ASSERT_EQ(w, 1500);
  ASSERT_EQ(h, 900);
  EXPECT_EQ(frontend->scale(), 2);
  const pc::testing::PixelView two{shot.data(), w, (1500 - 1440) / 2, (900 - 800) / 2, 2};
  EXPECT_EQ(pc::testing::read_cell(two, 1, 1, vga_font()).code, static_cast<std::uint8_t>("Å"_cp[0]));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 18; ++x)
      ASSERT_EQ(shot[static_cast<std::size_t>((two.y0 + y) * w + two.x0 + x)], frontend->picture().pixel(x / 2, y / 2));
  EXPECT_EQ(shot[0], 0xFF000000u);
  EXPECT_EQ(shot[static_cast<std::size_t>(two.y0 * w + two.x0 - 1)], 0xFF000000u);
  EXPECT_EQ(shot[static_cast<std::size_t>((two.y0 - 1) * w + two.x0)], 0xFF000000u);

  // Narrower than twice: back to one.
  SDL_SetWindowSize(frontend->sdl_window(), 1400, 900);
  present();
  EXPECT_EQ(frontend->scale(), 1);
}

TEST_F(WindowFrontendTest, TheBellDoesNotDisturbTheProgram) {
  console->console_write("\a\a\a");
  key_down(SDL_SCANCODE_F1, SDLK_F1);
  EXPECT_EQ(keys(), (std::vector<int>{0, scan::kF1}));
}

TEST(WindowFrontendOpen, FailsCleanlyWithoutADisplay) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
  std::string error;
  EXPECT_EQ(WindowFrontend::open(error), nullptr);
  EXPECT_FALSE(error.empty());
  // With no display and no driver asked for, SDL would fall back to one that draws nowhere.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  error.clear();
  EXPECT_EQ(WindowFrontend::open(error), nullptr);
  EXPECT_NE(error.find("ingen grafisk"), std::string::npos) << error;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  auto again = WindowFrontend::open(error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->display_kind(), 2);
}

}  // namespace
}  // namespace breko::window
