// Run draws what instructions change only when the grid is looked at: wherever it is looked at
// (after any instruction, at any wait, at moments chosen at random), the grid, its cursor and
// the colours are those of drawing after every instruction.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/run_program.h"
#include "core/machine_core.h"
#include "screen/display.h"
#include "screen/screen.h"
#include "support/memory_program.h"

namespace breko::testing {
namespace {

using namespace opcode;

// What anyone looking at the console can see.
struct Look {
  std::array<Cell, kColumns * kRows> cells{};
  int cursor_x = 0, cursor_y = 0;
  bool cursor_visible = false;
  int fg = 0, bg = 0;
  bool operator==(const Look&) const = default;
};

Look look(const Console& c) {
  const Screen& s = c.screen();
  return {s.cells, s.cursor_x, s.cursor_y, s.cursor_visible, c.foreground(), c.background()};
}

std::string difference(const Look& got, const Look& want) {
  for (int i = 0; i < kColumns * kRows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (got.cells[n] != want.cells[n])
      return "cell " + std::to_string(i % kColumns + 1) + "," + std::to_string(i / kColumns + 1) +
             ": '" + std::string(1, static_cast<char>(got.cells[n].ch)) + "' instead of '" +
             std::string(1, static_cast<char>(want.cells[n].ch)) + "'";
  }
  return "cursor " + std::to_string(got.cursor_x) + "," + std::to_string(got.cursor_y) +
         " (want " + std::to_string(want.cursor_x) + "," + std::to_string(want.cursor_y) +
         "), colours " + std::to_string(got.fg) + "/" + std::to_string(got.bg) + " (want " +
         std::to_string(want.fg) + "/" + std::to_string(want.bg) + ")";
}

struct RunCase {
  const char* name;
  std::vector<std::pair<int, std::int32_t>> words;
  bool step_mode;
  std::function<void(MemoryFrontend&)> keys;
};

// Keys only a blocking read takes (the delay is the frontend's own limit).
void at_wait(MemoryFrontend& f, const ScriptKey& k) { f.script(after_polls(MemoryFrontend::kPollLimit), k); }

const std::vector<RunCase>& cases() {
  static const std::vector<RunCase> all = {
      // A counter shown on the output screen; TAB and a scroll key while it runs.
      {"counter_with_output",
       {{0, instruction_word(kHent, 100)}, {1, instruction_word(kAdd, 101)},
        {2, instruction_word(kGem, 100)}, {3, instruction_word(kUd, 100)},
        {4, instruction_word(kHop, 0)}, {101, 7}},
       false,
       [](MemoryFrontend& f) {
         f.script(after_polls(150), Tab, after_polls(150), Down, after_polls(150), Tab,
                  after_polls(150), PgDn, after_polls(100), Up, after_polls(150), Esc, Space);
       }},
      // Through all of memory and round again: the marker leaves the window and comes back;
      // cells inside and outside the window are written, and the window scrolls meanwhile.
      {"round_memory",
       {{0, instruction_word(kHent, 200)}, {1, instruction_word(kAdd, 201)},
        {2, instruction_word(kGem, 200)}, {3, instruction_word(kGem, 40)},
        {4, instruction_word(kGem, 9)}, {5, instruction_word(kSub, 202)},
        {6, instruction_word(kHneg, 8)}, {7, instruction_word(kHop, 12)},
        {8, instruction_word(kMult, 201)}, {9, 0}, {201, 3}, {202, 40}},
       false,
       [](MemoryFrontend& f) {
         f.script(after_polls(400), PgDn, after_polls(300), Tab, after_polls(300), CtrlPgUp,
                  after_polls(200), Esc, Space);
       }},
      // IND twice, then ESC in the field: the end message waits for ESC.
      {"input_and_end",
       {{0, instruction_word(kInd, 30)}, {1, instruction_word(kHent, 30)},
        {2, instruction_word(kMult, 31)}, {3, instruction_word(kGem, 32)},
        {4, instruction_word(kUd, 32)}, {5, instruction_word(kHnul, 7)},
        {6, instruction_word(kHop, 0)}, {7, instruction_word(kStop, 0)}, {31, -3}},
       false,
       [](MemoryFrontend& f) {
         for (const char* k : {"1", "2"}) at_wait(f, code(static_cast<std::uint8_t>(*k)));
         at_wait(f, Enter);
         at_wait(f, code('-'));
         at_wait(f, code('7'));
         at_wait(f, Enter);
         at_wait(f, code('0'));
         at_wait(f, Enter);
         at_wait(f, Esc);
       }},
      // A division by zero ends it.
      {"division_by_zero",
       {{0, instruction_word(kHent, 50)}, {1, instruction_word(kSub, 52)},
        {2, instruction_word(kGem, 50)}, {3, instruction_word(kDiv, 50)},
        {4, instruction_word(kHop, 0)}, {50, 20}, {52, 1}},
       false, [](MemoryFrontend& f) { at_wait(f, Esc); }},
      // Steprun: a wait after every instruction.
      {"steprun",
       {{0, instruction_word(kHent, 100)}, {1, instruction_word(kAdd, 101)},
        {2, instruction_word(kGem, 100)}, {3, instruction_word(kHop, 0)}, {101, 1}},
       true,
       [](MemoryFrontend& f) {
         for (int i = 0; i < 9; ++i) at_wait(f, Space);
         at_wait(f, Tab);
         for (int i = 0; i < 5; ++i) at_wait(f, Space);
         at_wait(f, Esc);
       }},
  };
  return all;
}

struct Seen {
  std::map<long, Look> at_polls;  // after the instruction each poll follows
  std::vector<Look> at_waits;
  Look at_end;
};

// Runs the case, looking at the grid at every wait and at each poll for which look_at holds.
Seen run_seen(const RunCase& c, DisplayMode mode, RunDrawing drawing,
              const std::function<bool(long)>& look_at) {
  MemoryProgram s;
  s.start();
  s.p.display.mode = mode;
  for (const auto& [n, v] : c.words) s.p.machine.cells[static_cast<std::size_t>(n)] = v;
  draw_register_a(s.p);
  for (int n = 0; n < 32; ++n) refresh_cell(s.p, n);
  draw_mode_indicator(s.p);
  Seen seen;
  s.frontend.on_poll = [&](const Console& console) {
    if (look_at(s.frontend.polls())) seen.at_polls[s.frontend.polls()] = look(console);
  };
  s.frontend.on_wait = [&](const Console& console) { seen.at_waits.push_back(look(console)); };
  c.keys(s.frontend);
  s.p.StepMode = c.step_mode;
  s.p.machine.P = 0;
  draw_register_p(s.p);
  run_program(s.p, drawing);
  EXPECT_EQ(s.frontend.keys_left(), 0u) << "the run ended before it had read every key";
  seen.at_end = look(s.console);
  return seen;
}

void expect_same(const Seen& got, const Seen& want, const std::string& what) {
  for (const auto& [poll, l] : got.at_polls) {
    const auto it = want.at_polls.find(poll);
    ASSERT_NE(it, want.at_polls.end()) << what << ": poll " << poll;
    ASSERT_TRUE(l == it->second) << what << ", after poll " << poll << ": " << difference(l, it->second);
  }
  ASSERT_EQ(got.at_waits.size(), want.at_waits.size()) << what;
  for (std::size_t i = 0; i < got.at_waits.size(); ++i)
    ASSERT_TRUE(got.at_waits[i] == want.at_waits[i])
        << what << ", wait " << i << ": " << difference(got.at_waits[i], want.at_waits[i]);
  ASSERT_TRUE(got.at_end == want.at_end) << what << ", at the end: " << difference(got.at_end, want.at_end);
}

class RunDrawingTest : public ::testing::TestWithParam<std::tuple<std::size_t, DisplayMode>> {};

TEST_P(RunDrawingTest, TheGridIsThatOfDrawingEveryInstructionWhereverItIsLookedAt) {
  const RunCase& c = cases()[std::get<0>(GetParam())];
  const DisplayMode mode = std::get<1>(GetParam());
  const auto always = [](long) { return true; };
  const Seen reference = run_seen(c, mode, RunDrawing::kEveryInstruction, always);
  EXPECT_GT(reference.at_polls.size() + reference.at_waits.size(), 5u);

  expect_same(run_seen(c, mode, RunDrawing::kWhenSeen, always), reference,
              "looked at after every instruction");
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> one_in(0, 40);
    const Seen sometimes =
        run_seen(c, mode, RunDrawing::kWhenSeen, [&](long) { return one_in(random) == 0; });
    expect_same(sometimes, reference, "looked at now and then, seed " + std::to_string(seed));
  }
  // Looked at only where the program waits (the memory console presents nothing by itself).
  expect_same(run_seen(c, mode, RunDrawing::kWhenSeen, [](long) { return false; }), reference,
              "looked at only at waits");
}

std::string case_name(const ::testing::TestParamInfo<RunDrawingTest::ParamType>& info) {
  static const char* const kModes[] = {"bin", "symb", "dec"};
  return std::string(cases()[std::get<0>(info.param)].name) + "_" +
         kModes[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Programs, RunDrawingTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5),
                                            ::testing::Values(DisplayMode::kBin, DisplayMode::kSymb,
                                                              DisplayMode::kDec)),
                         case_name);

}  // namespace
}  // namespace breko::testing
