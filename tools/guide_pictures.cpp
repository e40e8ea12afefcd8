// The screen pictures of the guide (docs/vejledning.md), made by the program itself: each one
// runs the whole program on the in-memory console with a script of keys and draws the screen
// as the window shows it at the moment the program waits for the next key.
//
//   breko_guide_pictures OUTDIR     writes OUTDIR/<name>.png for every picture below
//
// scripts/guide-pictures.sh runs it into docs/billeder; a test checks those files are current.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "picture.h"
#include "platform/pc/vga_font.h"
#include "support/memory_program.h"

namespace {

using namespace breko;

// The guide's first program: counts from 1 to 10 on the machine's screen.
void type_counter(MemoryFrontend& keys) {
  for (const char* line : {"      HENT NUL", "LØKKE: ADD EN", "      GEM TAL", "      UD TAL",
                           "      SUB TI", "      HNUL SLUT", "      HENT TAL", "      HOP LØKKE",
                           "SLUT: STOP", "", "NUL = 0", "EN = 1", "TI = 10"}) {
    keys.script(line, Enter);
  }
  keys.script("TAL = 0");
}

// Fast assembly and Run take a key pressed while they work as a pause: a key meant for the wait
// after them must arrive only once they wait for it.
constexpr AfterPolls kWhenAsked = after_polls(1'000'000);

struct Shot {
  const char* name;
  // Scripts the keys after the title screen; false: stop at the title screen itself.
  bool past_title;
  std::function<void(MemoryFrontend&)> keys;
};

const std::vector<Shot>& shots() {
  static const std::vector<Shot> list = {
      {"titelskaerm", false, [](MemoryFrontend&) {}},
      {"hovedskaerm", true, [](MemoryFrontend&) {}},
      {"editor", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
       }},
      {"stepassemblering", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         k.script(Esc, "B", "S", Space, Space, Space, Space);
       }},
      {"steprun", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         k.script(Esc, "B", "H", kWhenAsked, Space, "S", Space, Space, Space, Space, Space, Space);
       }},
      {"run-pause", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         // About 40 instructions into the run (Run looks for a key every 8 to 23 of them),
         // SPACE pauses it.
         k.script(Esc, "B", "H", kWhenAsked, Space, "R", after_polls(3), Space);
       }},
      {"steprun-tilbage", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         // The Steprun picture's six steps, then two of them taken back.
         k.script(Esc, "B", "H", kWhenAsked, Space, "S", Space, Space, Space, Space, Space, Space,
                  Backspace, Backspace);
       }},
      {"stopmaerke", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         // A stop mark on "UD TAL"; Run pauses there, and once more after SPACE.
         k.script(CtrlB, Down, Down, Down, F9, Esc, "B", "H", kWhenAsked, Space, "R", kWhenAsked,
                  Space);
       }},
      {"fejl", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         // A misspelt instruction on the fourth line.
         k.script(CtrlB, Down, Down, Down, End, Backspace, Backspace, Backspace, Backspace, Backspace,
                  Backspace, "UDD TAL", Esc, "B", "H");
       }},
      {"hjaelp", true,
       [](MemoryFrontend& k) {
         k.script("E");
         type_counter(k);
         k.script(Esc, "B", "H", kWhenAsked, Space, Tab, F1);
       }},
  };
  return list;
}

bool take(const Shot& shot, const std::string& dir) {
  MemoryProgram m;
  install_vga_font(m.console);
  if (shot.past_title) m.frontend.script(Space);
  shot.keys(m.frontend);
  // The keys run out while the program waits for the next one: the screen is the picture.
  try {
    start_up(m.p);
    main_loop(m.p);
  } catch (const KeysExhausted&) {
  }
  std::string error;
  if (!picture::write_png(dir + "/" + shot.name + ".png", picture::render_screen(m.console.screen()), error)) {
    std::fprintf(stderr, "breko_guide_pictures: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: breko_guide_pictures OUTDIR\n");
    return 2;
  }
  for (const Shot& shot : shots())
    if (!take(shot, argv[1])) return 1;
  return 0;
}
