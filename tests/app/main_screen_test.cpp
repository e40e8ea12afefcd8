/*
 * Checks what start-up leaves behind and what the main screen looks like, down to single cells and
 * their colours. A test starts the program for a display kind, draws, and then reads the console's
 * cells or compares them with a stored golden screen. The start-up tests call start_up themselves,
 * so they have to script the key that ends the title screen. The last test drives a whole step
 * assembly by scripted keys and looks at the screen from the frontend's wait hook, the one moment
 * when a pause can be seen.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/main_loop.h"
#include "core/source_text.h"
#include "platform/cp865.h"
#include "screen/editor_column.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class MainScreen : public ProgramTest {};

TEST_F(MainScreen, ColourSchemeCellByCell) {
  start(2);
  draw_menu(p);
  expect_golden_screen(console, "main_screen_colour");
}

TEST_F(MainScreen, MonochromeSchemeCellByCell) {
  start(1);
  draw_menu(p);
  expect_golden_screen(console, "main_screen_monochrome");
}

TEST_F(MainScreen, LayoutRowsAndColours) {
  start(2);
  draw_menu(p);
  EXPECT_EQ(row_text(console, 1),
            "BREKO                              HOVEDMENU                               BINÆR");
  EXPECT_EQ(row_text(console, 3),
            "Edit     BrekoAssembler    Run    Steprun    Nulstil    File    Print     Afslut");
  // row_text takes the row first and then the first and last column, both included, while cell
  // takes the column first; all of them count from 1.
  EXPECT_EQ(row_text(console, 7, 26, 28), "A:│");
  EXPECT_EQ(console.cell(29, 7).ch, 224);  // the first of the twelve binary-digit cells
  EXPECT_EQ(row_text(console, 7, 41, 41), "│");
  EXPECT_EQ(row_text(console, 13, 28, 33), "Skærm:");
  EXPECT_EQ(row_text(console, 6, 44, 48), "  0:│");
  EXPECT_EQ(row_text(console, 21, 63, 67), " 31:│");
  EXPECT_EQ(row_text(console, 5, 23, 25), "═╦═");
  EXPECT_EQ(row_text(console, 22, 23, 25), "═╩═");
  EXPECT_EQ(row_text(console, 23, 63, 79), "TAB: bin symb dec");
  // Colours: title bar, the name in it, the panel, the output screen and its surround.
  EXPECT_EQ(console.cell(1, 1).attr, 0x47);
  // The high hex digit of an attribute is the background and the low one the foreground, so the
  // reverse of 0x07 is 0x70, as on the current item and on "bin" below.
  EXPECT_EQ(console.cell(36, 1).attr, 0x0F);
  EXPECT_EQ(console.cell(30, 7).attr, 0x17);
  EXPECT_EQ(console.cell(28, 15).attr, 0x27);
  EXPECT_EQ(console.cell(26, 14).attr, 0x60);
  EXPECT_EQ(console.cell(1, 3).attr, 0x70);  // the current item in reverse
  EXPECT_EQ(console.cell(68, 23).attr, 0x70);  // "bin" in reverse
}

TEST_F(MainScreen, StartUpAsksTheHostOnceAndLoadsTheBinaryGlyphs) {
  start(2);
  EXPECT_EQ(host.printer_releases, 1);
  EXPECT_EQ(p.StartDirectory, "C:\\HOME\\PUPIL");
  EXPECT_EQ(p.CurrentDirectory, p.StartDirectory);
  // The binary digits' glyphs, each once, in any order.
  std::multiset<int> binary_loads;
  // Other glyphs are loaded at start-up as well, so only the codes from 224 are kept. The multiset
  // ignores the order but still counts, so a glyph loaded twice fails the test.
  for (const int c : host.loaded)
    if (c >= 224) binary_loads.insert(c);
  EXPECT_EQ(binary_loads, (std::multiset<int>{224, 225, 226, 227, 228, 229, 230, 231, 232, 233,
                                              234, 235, 239}));
  EXPECT_FALSE(console.screen().cursor_visible);
}

TEST_F(MainScreen, DisplayKindDecidesTheScheme) {
  // Only 0 and 2 give the colour scheme here; 1, 3 and 255 do not. Each kind gets a fresh program
  // and console, so that no scheme carries over from the case before.
  for (const auto& [kind, colour] : {std::pair{0, true}, {1, false}, {2, true}, {3, false}, {255, false}}) {
    MemoryFrontend fe;
    Console con(fe);
    TestHost h(con);
    TestFileSystem fs;
    NoPrinter pr;
    Program prog(con, h, fs, pr);
    // The kind must be set before start_up, which settles the scheme; the scripted Space then
    // answers the title screen.
    h.display_kind = static_cast<std::uint8_t>(kind);
    fe.script(Space);
    start_up(prog);
    EXPECT_EQ(prog.colours == kColourDisplayScheme, colour) << "kind " << kind;
  }
}

TEST_F(MainScreen, BreakDuringTheTitleScreenEndsWithCaretC) {
  frontend.script(CtrlBreak);
  try {
    start_up(p);
    // FAIL leaves the test, so the search for "^C" below is reached only when start_up ended by
    // the exception.
    FAIL() << "the program did not end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, kBreakExitCode);
  }
  EXPECT_NE(region_text(console, 1, 1, 80, 25).find("^C"), std::string::npos);
}

TEST_F(MainScreen, AfterStartUpControlCIsAnOrdinaryKey) {
  // Once start-up is over, the key that ended the program in the test above is handed on as plain
  // code 3.
  start();
  frontend.script(CtrlBreak);
  EXPECT_EQ(console.console_read_key(), 3);
}

// StepAssemblering of a 30-line program from the menus: the line being assembled, with its "<",
// stays in the editor column beside the cell it fills (lines 1, 16, 17 and 30).
TEST_F(MainScreen, StepAssemblyKeepsItsLineInView) {
  start(2);
  const char* const lines[] = {
      "; Tæl ned fra 10",     "; og skriv hvert tal", "; og summen til sidst", "",
      "      HENT TI",        "      GEM TAL",        "      HENT NUL",         "      GEM SUM",
      "LØKKE: HENT TAL",      "      HNUL SLUT",      "      UD TAL",           "      HENT SUM",
      "      ADD TAL",        "      GEM SUM",        "      HENT TAL",         "      SUB EN",
      "      GEM TAL",        "      HOP LØKKE",      "SLUT: UD SUM",           "      STOP",
      "; konstanter",         "TI = 10",              "NUL = 0",                "EN = 1",
      "; arbejdsceller",      "TAL = 0",              "SUM = 0",                "",
      "; slut",               "",
  };
  clear_text(p.text, p.view);
  for (int n = 0; n < 30; ++n) {
    if (n > 0) p.text.insert_line(n);
    p.text.set_line_text(n, cp865::from_utf8(lines[n]));
  }
  draw_main_screen(p);
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
  draw_menu(p);

  int pause = 0;  // the step pauses so far
  // The hook runs at every wait for a key, also in the menus and at the final message. Only waits
  // whose row 24 begins with the step prompt are counted, which makes the count equal to the
  // number of the line being assembled.
  frontend.on_wait = [&](const Console& c) {
    if (row_text(c, 24).rfind("MELLEMRUM: fortsæt", 0) != 0) return;
    ++pause;
    if (pause == 1 || pause == 16 || pause == 17 || pause == 30)
      expect_golden_screen(c, "step_assembly_line_" + std::to_string(pause));
  };
  frontend.script("B", "S");
  for (int n = 0; n < 30; ++n) frontend.script(Space);
  frontend.script(Space);  // the message after the run
  run_main_loop();
  // Comments and blank lines pause too, giving 30 pauses for 30 lines. Without this check a prompt
  // that never came would pass with no golden screen compared.
  EXPECT_EQ(pause, 30);
  EXPECT_EQ(p.assembly.AssemblyStatus, kAssemblyOk);
}

}  // namespace
}  // namespace breko::testing
