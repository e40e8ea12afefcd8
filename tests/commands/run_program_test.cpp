/*
 * Runs small machine programs and checks both the machine they leave and the screen seen along the
 * way. A test puts words in memory, queues its keys on the scripted frontend and then calls
 * run(false) for Run or run(true) for Steprun; the keys must be queued first, since the run
 * consumes them at its key tests and waits. Snapshots gathered in `waits` show title, help line,
 * message, marker and machine at the moment a key is awaited, so later expectations can look back
 * at any stop. A few tests go through the main menu or hook the frontend's callbacks instead.
 */
#include "commands/run_program.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/main_loop.h"
#include "run_test_support.h"

namespace breko::testing {
namespace {

using namespace opcode;

// The help line as the run shows it: `left` from column 1 (left_length characters), `right`
// from column right_column to column 80.
std::string help_row(const std::string& left, int left_length, const std::string& right,
                     int right_column) {
  // The length is passed in because size() counts bytes, and ø and æ take two each in UTF-8. It
  // must not exceed right_column - 1, or the cast turns a negative count into a huge one. For the
  // start help, 57 - 1 - 34 gives 22 spaces, and the 24 characters on the right end at column 80.
  return left + std::string(static_cast<std::size_t>(right_column - 1 - left_length), ' ') + right;
}
const std::string kStartHelp =
    help_row("MELLEMRUM: start maskinkodeprogram", 34, "ESC: retur til hovedmenu", 57);
// "BS: tilbage" from column 30, where Run shows its speed.
const std::string kStepHelp =
    help_row("MELLEMRUM: udfør næste ordre", 28, "ESC: stop maskinkodeprogram", 54)
        .replace(29 + std::string("ø").size() - 1 + std::string("æ").size() - 1, 11, "BS: tilbage");
const std::string kPauseHelp = run_help("MELLEMRUM: pause", "+/-: fuld fart");
const std::string kResumeHelp = resume_help("+/-: fuld fart");

using Engine = RunTest;

TEST_F(Engine, TomOnlyProgramCyclesThroughMemoryUntilEscBreaksItOff) {
  // TAB as the key that ends the break-off wait: it is read plainly there and switches nothing.
  std::vector<int> polled;  // P at each key test
  // Noting P at the key tests exposes their spacing: in a memory of empty words P advances by one
  // per instruction, so the difference between two entries is the number of instructions run.
  frontend.on_poll = [&](const Console&) { polled.push_back(p.machine.P); };
  frontend.script(after_polls(1000), Esc, Tab);
  run(false);
  // A key test after the first instruction, then every 8 to 23: P moves on by as many.
  ASSERT_GT(polled.size(), 1000u);
  EXPECT_EQ(polled[0], 1);
  for (std::size_t i = 1; i < polled.size(); ++i) {
    // P wraps from 255 to 0, so the difference is taken modulo 256; adding 256 first keeps the
    // dividend from going negative. From 250 to 5 gives (5 - 250 + 256) % 256 = 11.
    const int moved = (polled[i] - polled[i - 1] + 256) % 256;
    ASSERT_TRUE(moved >= 8 && moved <= 23) << i << ": " << moved;
  }
  EXPECT_EQ(p.machine.P, polled.back()) << "ESC ends the run right after the key test";
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].row3, "Maskinkodeprogram afbrudt - Tryk på en tast");
  // "Maskinkodeprogram afbrudt - " fills columns 1 to 28 in the normal colour; the 15 characters
  // of "Tryk på en tast" stand inverted in 29 to 43.
  EXPECT_EQ(console.cell(28, 3).attr, 0x07);
  EXPECT_EQ(console.cell(29, 3).attr, 0x70);
  EXPECT_EQ(console.cell(43, 3).attr, 0x70);
  EXPECT_EQ(waits[0].help, "");
  EXPECT_EQ(waits[0].title, "RUN");
  // The window has followed P to the end line: as far as shows it, and no further.
  EXPECT_EQ(waits[0].memory_top, std::max(p.machine.P - 31, 0));
  // marked() takes a position in the window, not an address. Up to P = 31 the window starts at 0
  // and the two agree; beyond that P is the last cell shown, so P = 200 gives a window from 169
  // and position 31.
  EXPECT_EQ(waits[0].markers, marked(std::min<int>(p.machine.P, 31)));
  EXPECT_EQ(p.display.mode, DisplayMode::kBin);
  // The stored text outlasts its display: the wait showed an empty help line, yet the string is
  // still Run's own.
  EXPECT_EQ(p.HelpLineText, kPauseHelp) << "the help line Run showed while it ran";
  EXPECT_EQ(markers(), marked(-1)) << "the marker goes when the run ends";
  EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
}

// The ways a program ends with the end message, and what the message wait ignores.
struct EndCase {
  const char* name;
  // Pairs of address and cell value; cells not listed stay zero.
  std::vector<std::pair<int, std::int32_t>> program;
  std::function<void(MemoryFrontend&)> keys_before_the_end;
  const char* message;
  const char* first_output_line;  // row 15, 12 cells
  // P has already moved past the instruction that ended the run, so STOP in cell 5 leaves 6 and
  // DIV in cell 1 leaves 2.
  int p_after;
  // Tells whether IND touched its target: both broken-off INDs turn the 55 in cell 20 into 0,
  // while the STOP case keeps it.
  std::int32_t cell20_after;
};

TEST_F(Engine, EndMessagesAndTheirWaitTakeOnlyEsc) {
  // The last case erases both digits before Enter, and Enter on the emptied field breaks the
  // program off just as ESC does, with the same message and P.
  const EndCase cases[] = {
      {"STOP at 5", {{5, word(kStop, 0)}, {20, 55}}, [](MemoryFrontend&) {},
       "Maskinkodeprogram afsluttet - Tryk på ESC", "            ", 6, 55},
      {"DIV by a zero cell", {{0, word(kHent, 20)}, {1, word(kDiv, 21)}, {20, 9}},
       [](MemoryFrontend&) {}, "Maskinkodeprogram afsluttet - Tryk på ESC", "DIV. MED 0  ", 2, 9},
      {"ESC during IND", {{0, word(kInd, 20)}, {20, 55}}, [](MemoryFrontend& f) { at_waits(f, Esc); },
       "Maskinkodeprogram afbrudt - Tryk på ESC", ">>          ", 1, 0},
      {"12, two backspaces, Enter during IND", {{0, word(kInd, 20)}, {20, 55}},
       [](MemoryFrontend& f) { at_waits(f, "12", Backspace, Backspace, Enter); },
       "Maskinkodeprogram afbrudt - Tryk på ESC", ">>          ", 1, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so machine, output screen, bell count and recorded waits are
    // all reset; otherwise output_row(1) could still hold the previous case's text.
    p.machine = MachineState{};
    clear_output_screen(p);
    for (const auto& [n, v] : c.program) p.machine.cells[static_cast<std::size_t>(n)] = v;
    // The cells were written straight into the machine, which draws nothing, so the 32 cells of
    // the window from 0 are refreshed by hand.
    for (int n = 0; n < 32; ++n) refresh_cell(p, n);
    frontend.reset_bells();
    waits.clear();
    c.keys_before_the_end(frontend);
    // Queued after the case's own keys, so these five meet the end message: four that must be
    // ignored, then the ESC that leaves it.
    at_waits(frontend, Space, Enter, "j", code(';'), Esc);
    run(false);

    const WaitView& end = waits.back();
    EXPECT_EQ(end.row3, c.message);
    EXPECT_EQ(console.cell(1, 3).attr, 0x07);
    // find() gives a byte offset from 0 and columns count from 1. Bytes and columns agree here
    // because the text before "Tryk" is plain ASCII; "afsluttet" gives offset 30, column 31.
    EXPECT_EQ(console.cell(static_cast<int>(std::string_view(c.message).find("Tryk")) + 1, 3).attr,
              0x70);
    EXPECT_EQ(end.help, "");
    EXPECT_EQ(end.title, "RUN");
    EXPECT_EQ(end.machine.P, c.p_after);
    EXPECT_EQ(end.markers, marked(c.p_after));
    // The four ignored keys each met the same message.
    ASSERT_GE(waits.size(), 5u);
    // Five keys met the message, so the fifth wait from the end is the one that took Space.
    // Finding the message already there shows that the ignored keys came after the program had
    // ended.
    EXPECT_EQ(waits[waits.size() - 5].row3, c.message);
    EXPECT_EQ(output_row(1), c.first_output_line);
    EXPECT_EQ(frontend.bells(), 0);
    EXPECT_EQ(p.machine.cells[20], c.cell20_after);
    EXPECT_EQ(markers(), marked(-1)) << "the marker goes when the run ends";
  }
}

TEST_F(Engine, TheMarkerIsDrawnInThePanelColours) {
  // STOP in cell 5 leaves P at 6, and cell 6 stands in the seventh row of the window's left half:
  // row 12, marker column 47.
  load({{5, word(kStop, 0)}});
  at_waits(frontend, Esc);
  frontend.on_wait = [&](const Console&) {
    EXPECT_EQ(console.cell(47, 12).ch, '>');
    EXPECT_EQ(console.cell(47, 12).attr, 0x17);
  };
  run(false);
  // Once the run is over the marker cell gets its colon back, in the same panel colour.
  EXPECT_EQ(console.cell(47, 12).ch, ':');
  EXPECT_EQ(console.cell(47, 12).attr, 0x17);
}

TEST_F(Engine, DivisionByZeroLeavesTheAccumulator) {
  load({{0, word(kHent, 20)}, {1, word(kDiv, 21)}, {20, 9}});
  at_waits(frontend, Esc);
  run(false);
  EXPECT_EQ(p.machine.A, 9);
  EXPECT_EQ(p.display.output.lines[1], "DIV. MED 0  ");
  EXPECT_EQ(p.display.output.next_line, 2);
}

TEST_F(Engine, EscWithoutAnEndMessage) {
  // Steprun before the first step, Steprun between steps, Run while paused.
  struct Case {
    const char* name;
    bool step;
    std::function<void(MemoryFrontend&)> keys;
    // -1 means unchecked: where Run pauses depends on how many instructions ran between key tests.
    // a_after is then skipped as well.
    int p_after;
    std::int32_t a_after;
    const char* title;
  };
  const Case cases[] = {
      {"Steprun before the first step", true, [](MemoryFrontend& f) { f.script(Esc); }, 0, 0,
       "STEPRUN"},
      {"Steprun after two steps", true, [](MemoryFrontend& f) { f.script(Space, Space, Esc); }, 2,
       10, "STEPRUN"},
      {"Run while paused", false, [](MemoryFrontend& f) { f.script(after_polls(3), Space, Esc); },
       -1, -1, "RUN - PAUSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.machine = MachineState{};
    // The HOP back to 0 makes the program endless, so Run cannot reach an end message before the
    // pause key arrives. ADD changes A but no cell, which lets the cells be compared with `before`
    // afterwards.
    load({{0, word(kAdd, 100)}, {1, word(kAdd, 100)}, {2, word(kHop, 0)}, {100, 5}});
    const MachineState before = p.machine;
    waits.clear();
    c.keys(frontend);
    run(c.step);
    EXPECT_EQ(row_text(console, 3), std::string(80, ' ')) << "no end message";
    EXPECT_EQ(waits.back().row3, "");
    // The title is read after the run has returned, so it is the last one shown, still on screen.
    EXPECT_EQ(trimmed(row_text(console, 1, 21, 60)), c.title);
    EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
    EXPECT_EQ(markers(), marked(-1));
    EXPECT_EQ(p.machine.cells, before.cells);
    if (c.p_after >= 0) {
      EXPECT_EQ(p.machine.P, c.p_after);
      EXPECT_EQ(p.machine.A, c.a_after);
    }
  }
}

TEST_F(Engine, SteprunWaitsShowTheirHelpLinesAndTheMarker) {
  load({{0, word(kAdd, 100)}, {1, word(kAdd, 100)}, {100, 5}});
  frontend.script(Space, Space, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0].title, "STEPRUN");
  EXPECT_EQ(waits[0].row3, "");
  // The start help belongs to the wait before the first instruction; from the second wait on, the
  // step help replaces it.
  EXPECT_EQ(waits[0].help, kStartHelp);
  EXPECT_EQ(waits[0].markers, marked(0));
  EXPECT_EQ(waits[0].machine.A, 0) << "nothing runs before the first space";
  EXPECT_EQ(waits[1].help, kStepHelp);
  EXPECT_EQ(waits[1].markers, marked(1));
  EXPECT_EQ(waits[1].machine.A, 5);
  EXPECT_EQ(waits[2].markers, marked(2));
  EXPECT_EQ(waits[2].machine.A, 10);
}

TEST_F(Engine, PauseAndResume) {
  int last_polled = -1;
  frontend.on_poll = [&](const Console&) { last_polled = p.machine.P; };
  frontend.script(after_polls(20), Space, Tab, "x", Space, after_polls(20), Esc, Space);
  run(false);
  // The pause is recorded once per key it receives: Tab, "x" and the resuming Space make waits 0
  // to 2, and the end message is wait 3.
  ASSERT_EQ(waits.size(), 4u);
  const WaitView& paused = waits[0];
  EXPECT_EQ(paused.title, "RUN - PAUSE");
  EXPECT_EQ(paused.row3, "");
  EXPECT_EQ(paused.help, kResumeHelp);
  EXPECT_EQ(waits[2].machine.P, paused.machine.P) << "nothing runs while paused";
  EXPECT_EQ(p.display.mode, DisplayMode::kSymb) << "TAB works in the pause";
  EXPECT_EQ(waits[3].title, "RUN");
  EXPECT_EQ(waits[3].row3, "Maskinkodeprogram afbrudt - Tryk på en tast");
  EXPECT_GT(frontend.polls(), 40);
  EXPECT_EQ(p.machine.P, last_polled);
  // The "x" passes silently in Run's pause, though the same key beeps between steps of Steprun.
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Engine, JumpToItselfLoopsOnOneCell) {
  // Cell 20 is in the window's right half: its marker column is 66.
  load({{20, word(kHop, 20)}});
  // P first walks through the empty cells 0 to 19. With at least 8 instructions between key tests,
  // 100 tests leave it long settled on cell 20.
  frontend.script(after_polls(100), Esc, Space);
  run(false);
  EXPECT_EQ(p.machine.P, 20);
  EXPECT_EQ(waits.back().markers, marked(20));
}

// Keys at the wait between two steps of Steprun: which pass silently, which beep, and that
// none of them runs a step.
TEST_F(Engine, KeysBetweenStepsNeitherStepNorStop) {
  struct Case {
    const char* name;
    ScriptKey key;
    int bells;
  };
  const Case cases[] = {
      {"TAB", Tab, 0},     {";", code(';'), 0},   {"F1", F1, 0},          {"x", code('x'), 1},
      {"Enter", Enter, 1}, {"Down", Down, 1},     {"Left", Left, 1},      {"PgUp", PgUp, 1},
      {"+, Run's speed key", code('+'), 1},       {"-", code('-'), 1},
  };
  load({{0, word(kAdd, 100)}, {1, word(kAdd, 100)}, {100, 5}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A carries over from one run to the next, so without this the second case would end with 10
    // instead of 5. The cells need no reload, as ADD does not write to memory.
    p.machine.A = 0;
    frontend.reset_bells();
    // Space runs the first ADD, the key under test arrives at the next wait, and ESC leaves. P = 1
    // and A = 5 therefore show that the key ran nothing.
    frontend.script(Space, c.key, Esc);
    run(true);
    EXPECT_EQ(p.machine.P, 1);
    EXPECT_EQ(p.machine.A, 5);
    EXPECT_EQ(frontend.bells(), c.bells);
  }
}

TEST_F(Engine, TabBetweenStepsRedrawsInTheNextModeWithoutAStep) {
  load({{0, word(kAdd, 100)}, {1, word(kAdd, 100)}, {100, 5}});
  std::string a_panel, cell0;
  frontend.script(Space, Tab, Esc);
  // Overwritten at each wait, so what remains afterwards is the screen at the last one, after TAB
  // and before ESC.
  frontend.on_wait = [&](const Console&) {
    a_panel = row_text(console, 7, 29, 40);
    cell0 = field(0);
  };
  run(true);
  EXPECT_EQ(p.display.mode, DisplayMode::kSymb);
  EXPECT_EQ(a_panel, "          5 ");
  EXPECT_EQ(cell0, "  ADD  100  ");
  EXPECT_EQ(p.machine.P, 1);
}

TEST_F(Engine, F1TogglesTheInstructionHelpAtTheWaits) {
  frontend.script(F1, Space, F1, Esc);
  std::vector<bool> shown;
  frontend.on_wait = [&](const Console&) { shown.push_back(p.InstructionHelpShown); };
  run(true);
  // The flag is sampled before the wait's key acts: false before the first F1, true before Space
  // and before the second F1, false before ESC. The step in between leaves the help as it was.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Engine, ScrollingBetweenStepsClearsTheMarkerUntilTheNextStep) {
  frontend.script(Space, Down, Space, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[1].markers, marked(1));
  EXPECT_EQ(waits[2].memory_top, 1);
  EXPECT_EQ(waits[2].markers, marked(-1)) << "the scroll rewrote the marker columns";
  EXPECT_EQ(waits[3].markers, marked(1)) << "cell 2 is second in the window from 1";
  // The one beep comes from Down: it scrolls the memory window, yet still counts as a wrong key at
  // this wait.
  EXPECT_EQ(frontend.bells(), 1);
}

TEST_F(Engine, ScrollingDuringRunBringsTheMarkerBackBesideP) {
  // Key tests after instruction 1, then every 8 to 23: ESC comes after 17 to 47 of them.
  frontend.script(PgDn, after_polls(1), Esc, Space);
  run(false);
  EXPECT_EQ(p.display.MemoryTop, 16);
  ASSERT_GE(p.machine.P, 16);
  ASSERT_LT(p.machine.P, 48);
  // The window from 16 shows cells 16 to 47, so P is already in view and following it scrolls
  // nothing. P = 30 would put the marker at position 14.
  EXPECT_EQ(waits.back().markers, marked(p.machine.P - 16));
  EXPECT_EQ(frontend.bells(), 0);
}

// At every wait the memory window scrolls the least that brings P's cell in; between steps
// the scroll keys still move it, the '>' out of sight until P is followed again.
TEST_F(Engine, TheMemoryWindowFollowsP) {
  p.display.MemoryTop = 100;
  // Setting MemoryTop draws nothing, so the address labels of the 16 rows are redrawn to match the
  // window from 100.
  for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kLabelsAndColons);
  load({{0, word(kHop, 101)}, {101, word(kHop, 102)}, {102, word(kHop, 0)}});
  // The two spaces take P to 101 and 102, PgUp moves the window to 55..86 where 102 is out of
  // sight, and the last Space jumps to 0.
  frontend.script(Space, Space, PgUp, Space, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_EQ(waits[0].memory_top, 0) << "P = 0 lay above 100..131";
  EXPECT_EQ(waits[0].markers, marked(0));
  EXPECT_EQ(waits[1].memory_top, 70) << "101 as the window's last cell";
  EXPECT_EQ(waits[1].markers, marked(31));
  EXPECT_EQ(waits[2].memory_top, 71);
  EXPECT_EQ(waits[2].markers, marked(31));
  EXPECT_EQ(waits[3].memory_top, 55) << "PgUp in the wait";
  EXPECT_EQ(waits[3].markers, marked(-1));
  EXPECT_EQ(waits[4].memory_top, 0);
  EXPECT_EQ(waits[4].markers, marked(0));
  EXPECT_EQ(row_text(console, 6, 44, 46), "  0");
  EXPECT_EQ(markers(), marked(-1));
}

TEST_F(Engine, RunAndSteprunReachTheSameMachine) {
  // Adds 7 to cell 20 five times, counting cell 22 down, then writes the sum.
  const std::vector<std::pair<int, std::int32_t>> program = {
      {0, word(kHent, 20)}, {1, word(kAdd, 21)}, {2, word(kGem, 20)}, {3, word(kHent, 22)},
      {4, word(kSub, 23)},  {5, word(kGem, 22)}, {6, word(kHnul, 8)}, {7, word(kHop, 0)},
      {8, word(kUd, 20)},   {9, word(kStop, 0)}, {21, 7},             {22, 5},
      {23, 1}};
  // Both runs start from the same machine and a cleared output screen, so any difference
  // afterwards comes from the way of running.
  const auto load_program = [&] {
    p.machine = MachineState{};
    for (const auto& [n, v] : program) p.machine.cells[static_cast<std::size_t>(n)] = v;
    for (int n = 0; n < 32; ++n) refresh_cell(p, n);
    clear_output_screen(p);
  };
  load_program();
  at_waits(frontend, Esc);
  run(false);
  const MachineState after_run = p.machine;
  const OutputScreen output_after_run = p.display.output;
  const std::string panel_after_run = region_text(console, 25, 6, 80, 21);
  // HNUL leaves the loop when the counter in cell 22 reaches 0, after five additions of 7.
  EXPECT_EQ(after_run.cells[20], 35);
  EXPECT_EQ(output_after_run.lines[1], "35          ");

  load_program();
  // More spaces than steps: the end-message wait swallows the rest.
  for (int i = 0; i < 60; ++i) frontend.script(Space);
  frontend.script(Esc);
  run(true);
  // Steprun needs 41 spaces: four rounds of 8 instructions, a last one of 7 that jumps out at
  // HNUL, then UD and STOP. The other 19 reach the end message, which ignores them.
  EXPECT_EQ(p.machine, after_run);
  EXPECT_EQ(p.display.output, output_after_run);
  EXPECT_EQ(region_text(console, 25, 6, 80, 21), panel_after_run);
}

TEST_F(Engine, MainMenuStartsRunAndSteprunAtAddressZero) {
  // The two STOPs tell the start addresses apart: from 0 the run ends with P = 1, whereas from the
  // leftover P = 4 it would pass the empty cell, stop at 5 and leave 6.
  load({{0, word(kStop, 0)}, {5, word(kStop, 0)}});
  p.machine.P = 4;
  at_waits(frontend, "R", Esc);
  run_main_loop();
  EXPECT_EQ(p.machine.P, 1);
  p.machine.P = 4;
  frontend.script("S", Space, Esc);
  run_main_loop();
  EXPECT_EQ(p.machine.P, 1);
}

}  // namespace
}  // namespace breko::testing
