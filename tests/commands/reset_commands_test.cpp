/*
 * Checks the commands that reset the machine: registers, output screen, memory and all of them
 * together. Some tests go through the main menu with N and a second letter, others call the
 * command directly. Each first puts something other than the reset state into the machine and onto
 * the screen, then checks both, since the stored values and what is drawn could come apart.
 */
#include <gtest/gtest.h>

#include "commands/machine_io.h"
#include "run_test_support.h"

namespace breko::testing {
namespace {

class Reset : public RunTest {
 protected:
  // Every cell holds its address + 1, so a cleared cell stands out.
  void fill_memory() {
    for (int n = 0; n < kCellCount; ++n) p.machine.cells[static_cast<std::size_t>(n)] = n + 1;
  }
  void show_window_at(int top) {
    // The top has to be set before the rows are drawn, as they take their addresses from it.
    // Sixteen rows show 32 cells in two columns: with top 0, the first row is labelled 0 and 16,
    // the last one 15 and 31.
    p.display.MemoryTop = top;
    for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kLabelsAndColons);
  }
};

TEST_F(Reset, RegistreInBinModeShowsZeroDigits) {
  p.machine.A = -1;
  p.machine.P = 200;
  draw_register_a(p);
  draw_register_p(p);
  frontend.script("N", "R");
  run_main_loop();
  EXPECT_EQ(p.machine.A, 0);
  EXPECT_EQ(p.machine.P, 0);
  // One glyph string stands for four binary digits in three columns. Register A's 12 columns
  // therefore hold four of them and P's 6 columns two.
  const std::string zero = p.display.NibbleGlyphs[0];
  std::string a_panel, p_panel;
  for (int col = 29; col <= 40; ++col) a_panel += static_cast<char>(console.cell(col, 7).ch);
  for (int col = 35; col <= 40; ++col) p_panel += static_cast<char>(console.cell(col, 10).ch);
  EXPECT_EQ(a_panel, zero + zero + zero + zero) << "sixteen 0 digits";
  EXPECT_EQ(p_panel, zero + zero) << "eight 0 digits";
}

TEST_F(Reset, SletSkaermRedrawsTheWholePanelAndTheNextLineGoesToTheTop) {
  for (int v = 1; v <= 3; ++v) output_value(p, v);
  frontend.script("N", "S");
  run_main_loop();
  for (int line = 1; line <= 6; ++line) {
    EXPECT_EQ(row_text(console, 14 + line, 28, 40), std::string(13, ' ')) << line;
    EXPECT_EQ(p.display.output.lines[static_cast<std::size_t>(line)], std::string(13, ' '));
  }
  EXPECT_EQ(p.display.output.next_line, 1);

  // On an empty screen too: whatever lies in the panel goes.
  set_colours(p, p.colours.ScreenColours);
  // This goes straight to the screen, past output.lines, which are blank by now. A clear that
  // trusted those lines and skipped the drawing would leave the X's on row 17, the panel's third
  // line.
  write_at(p, 28, 17, "XXXX");
  clear_output_screen(p);
  EXPECT_EQ(row_text(console, 17, 28, 40), std::string(13, ' '));
  EXPECT_EQ(console.cell(28, 17).attr, 0x27);
  output_value(p, 42);
  EXPECT_EQ(row_text(console, 15, 28, 39), "42          ");
}

// Lager: the keys answering the question, whether memory was cleared, the bells (the box
// beeps once as it opens).
struct LagerCase {
  const char* name;
  std::function<void(MemoryFrontend&)> answer;
  bool cleared;
  // One for the box opening plus one per key that is no answer: Left and Enter before the y make
  // 3.
  int bells;
};

TEST_F(Reset, LagerAsksAndClearsOnlyTheLowHundredCells) {
  const LagerCase cases[] = {
      {"n", [](MemoryFrontend& f) { f.script("n"); }, false, 1},
      {"N", [](MemoryFrontend& f) { f.script("N"); }, false, 1},
      {"arrow and Enter beep, then y", [](MemoryFrontend& f) { f.script(Left, Enter, "y"); }, true,
       3},
      {"J", [](MemoryFrontend& f) { f.script("J"); }, true, 1},
  };
  p.display.mode = DisplayMode::kDec;
  for (const LagerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled anew on each turn, because a turn that clears would leave zeros in the low cells for
    // the next.
    fill_memory();
    p.assembly.lines.cells[0] = {3, false};
    p.assembly.lines.cells[100] = {4, true};
    show_window_at(100);
    const ColourPair remembered = p.remembered_colours;
    frontend.reset_bells();
    waits.clear();
    std::string question;
    frontend.on_wait = [&](const Console&) {
      // Only the first wait is kept, so the text is that of the box as it opened, before any wrong
      // key.
      if (question.empty()) question = region_text(console, 6, 10, 39, 11);
    };
    c.answer(frontend);
    clear_memory(p);
    EXPECT_NE(question.find("Ønsker du at slette"), std::string::npos) << question;
    EXPECT_NE(question.find("maskinkode i lageret? (j/n)"), std::string::npos) << question;
    EXPECT_EQ(frontend.bells(), c.bells);
    EXPECT_EQ(p.remembered_colours, remembered);
    for (int n = 0; n < kCellCount; ++n) {
      // Cell 99 is the last one cleared and cell 100 the first one kept, with 101 in it. After a
      // no, cell 99 still holds 100.
      const std::int32_t expected = c.cleared && n < 100 ? 0 : n + 1;
      ASSERT_EQ(p.machine.cells[static_cast<std::size_t>(n)], expected) << "cell " << n;
    }
    EXPECT_EQ(p.assembly.lines.word_line(0), c.cleared ? std::nullopt : std::optional(3))
        << "a cleared cell is filled by no line";
    EXPECT_EQ(p.assembly.lines.cells[100], (FilledBy{4, true}));
    if (c.cleared) {
      // Clearing also moves the window from 100 back to 0, so the emptied cells come into view.
      // Cells 0, 15, 16 and 31 are the ends of its two columns.
      EXPECT_EQ(p.display.MemoryTop, 0);
      EXPECT_EQ(row_text(console, 6, 44, 46), "  0");
      EXPECT_EQ(row_text(console, 6, 63, 65), " 16");
      EXPECT_EQ(row_text(console, 21, 63, 65), " 31");
      for (const int n : {0, 15, 16, 31}) EXPECT_EQ(dec_field(n), "         0") << n;
    } else {
      EXPECT_EQ(p.display.MemoryTop, 100);
      EXPECT_EQ(row_text(console, 6, 44, 46), "100");
      EXPECT_EQ(dec_field(100), "       101");
    }
    EXPECT_EQ(row_text(console, 6, 47, 48), ":│");
  }
}

TEST_F(Reset, AltAnsweredNoStillResetsRegistersAndScreen) {
  fill_memory();
  p.machine.A = 5;
  p.machine.P = 7;
  output_value(p, 9);
  // The n answers the memory question only; the registers and the output screen are reset whatever
  // the answer is.
  frontend.script("N", "A", "n");
  run_main_loop();
  EXPECT_EQ(p.machine.A, 0);
  EXPECT_EQ(p.machine.P, 0);
  EXPECT_EQ(p.display.output.next_line, 1);
  EXPECT_EQ(row_text(console, 15, 28, 40), std::string(13, ' '));
  EXPECT_EQ(p.machine.cells[0], 1) << "memory kept";
  EXPECT_EQ(p.machine.cells[255], 256);
}

}  // namespace
}  // namespace breko::testing
