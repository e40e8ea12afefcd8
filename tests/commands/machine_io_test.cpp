/*
 * Exercises number parsing and the two machine instructions that use the output screen, IND for
 * reading a number and UD for writing one. A test loads memory words, queues keys on the in-memory
 * frontend, calls run and then compares cells, screen rows, bells and the view recorded at a wait.
 * Keys must be queued before run, since run consumes them and returns only when the program has
 * ended. Printing tests call output_value directly and need no program. Output line n is screen
 * row 14 + n, starting in column 28.
 */
#include "commands/machine_io.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/number_text.h"
#include "run_test_support.h"

namespace breko::testing {
namespace {

using namespace opcode;

TEST(NumberText, SignAndDigitsOnly) {
  // An out-of-range reading still carries its number, so 32768 comes back as 32768 with
  // kOutOfRange, while text that is not a number gives 0. Both ends of the 16-bit range are tested
  // together with their first neighbour outside it.
  const std::pair<const char*, NumberReading> cases[] = {
      {"0", {InputOutcome::kAccepted, 0}},
      {"+12", {InputOutcome::kAccepted, 12}},
      {"-32768", {InputOutcome::kAccepted, -32768}},
      {"32767", {InputOutcome::kAccepted, 32767}},
      {"32768", {InputOutcome::kOutOfRange, 32768}},
      {"-32769", {InputOutcome::kOutOfRange, -32769}},
      {"999999", {InputOutcome::kOutOfRange, 999999}},
      {"", {InputOutcome::kNotANumber, 0}},
      {"-", {InputOutcome::kNotANumber, 0}},
      {"+-1", {InputOutcome::kNotANumber, 0}},
      {"5-3", {InputOutcome::kNotANumber, 0}},
      {"12+", {InputOutcome::kNotANumber, 0}},
  };
  for (const auto& [text, reading] : cases) EXPECT_EQ(read_number_text(text), reading) << text;
  // Fourteen digits exceed 32 bits, so just the outcome is compared here and not the value.
  EXPECT_EQ(read_number_text("99999999999999").outcome, InputOutcome::kOutOfRange);
}

using MachineIo = RunTest;

// IND 20 then STOP, run with Run: the keys typed, and what the cell and the output line hold.
struct IndCase {
  const char* name;
  std::function<void(MemoryFrontend&)> keys;
  // Numbers outside 16 bits wrap by multiples of 65536: 40000 - 65536 = -25536, and 99999 - 131072
  // = -31073. The seventh key of 1234567 is refused, which leaves 123456 - 131072 = -7616.
  std::int32_t cell;
  // The two prompt characters count towards the twelve cells, and the text stays as typed even
  // when the stored value wraps or becomes 0.
  const char* line;  // the input line, 12 cells from column 28
  int bells;
  // Enter cancels once a started field has been erased to nothing, but merely beeps before the
  // first digit has been typed. Esc cancels in both states.
  bool cancelled;
};

TEST_F(MachineIo, IndAcceptsWrapsAndCancels) {
  const IndCase cases[] = {
      {"40000", [](MemoryFrontend& f) { at_waits(f, "40000", Enter); }, -25536, ">>40000     ", 0,
       false},
      {"99999", [](MemoryFrontend& f) { at_waits(f, "99999", Enter); }, -31073, ">>99999     ", 0,
       false},
      {"-99999", [](MemoryFrontend& f) { at_waits(f, "-99999", Enter); }, 31073, ">>-99999    ", 0,
       false},
      {"-32768", [](MemoryFrontend& f) { at_waits(f, "-32768", Enter); }, -32768, ">>-32768    ", 0,
       false},
      {"+12", [](MemoryFrontend& f) { at_waits(f, "+12", Enter); }, 12, ">>+12       ", 0, false},
      {"0", [](MemoryFrontend& f) { at_waits(f, "0", Enter); }, 0, ">>0         ", 0, false},
      {"5-3 is no number", [](MemoryFrontend& f) { at_waits(f, "5-3", Enter); }, 0, ">>5-3       ", 0,
       false},
      {"a lone sign", [](MemoryFrontend& f) { at_waits(f, "-", Enter); }, 0, ">>-         ", 0, false},
      {"a seventh digit beeps", [](MemoryFrontend& f) { at_waits(f, "1234567", Enter); }, -7616,
       ">>123456    ", 1, false},
      {"left arrow erases", [](MemoryFrontend& f) { at_waits(f, "12", Left, "3", Enter); }, 13,
       ">>13        ", 0, false},
      {"backspace on an empty field beeps",
       [](MemoryFrontend& f) { at_waits(f, "1", Backspace, Backspace, Left, "2", Enter); }, 2,
       ">>2         ", 2, false},
      {"keys that beep in the field", [](MemoryFrontend& f) { at_waits(f, "4", "a", Tab, Up, Enter); },
       4, ">>4         ", 3, false},
      {"Enter, space, backspace before a number",
       [](MemoryFrontend& f) { at_waits(f, Enter, Space, Backspace, "7", Enter); }, 7,
       ">>7         ", 3, false},
      {"12, backspaces to empty, Enter",
       [](MemoryFrontend& f) { at_waits(f, "12", Backspace, Backspace, Enter); }, 0,
       ">>          ", 0, true},
      {"ESC in the field", [](MemoryFrontend& f) { at_waits(f, "12", Esc); }, 0, ">>12        ", 0,
       true},
      {"ESC before a number", [](MemoryFrontend& f) { at_waits(f, Esc); }, 0, ">>          ", 0, true},
  };
  for (const IndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all cases, so machine, output screen, bells and recorded waits are
    // reset each time. Cell 20 starts as 555 so that an expected 0 shows that IND cleared it
    // rather than that nothing happened.
    p.machine = MachineState{};
    load({{0, word(kInd, 20)}, {1, word(kStop, 0)}, {20, 555}});
    clear_output_screen(p);
    frontend.reset_bells();
    waits.clear();
    c.keys(frontend);
    // This last Esc answers the closing message that asks for ESC; the case's own keys must be
    // queued ahead of it.
    at_waits(frontend, Esc);
    run(false);
    EXPECT_EQ(p.machine.cells[20], c.cell);
    EXPECT_EQ(output_row(1), c.line);
    EXPECT_EQ(p.display.output.lines[1], c.line);
    EXPECT_EQ(p.display.output.next_line, 2);
    EXPECT_EQ(frontend.bells(), c.bells);
    EXPECT_EQ(waits.back().row3, c.cancelled ? "Maskinkodeprogram afbrudt - Tryk på ESC"
                                             : "Maskinkodeprogram afsluttet - Tryk på ESC");
    // P has already moved past IND when the wait is cancelled, hence 1; a normal end has executed
    // STOP at address 1 as well, hence 2.
    EXPECT_EQ(waits.back().machine.P, c.cancelled ? 1 : 2);
  }
}

TEST_F(MachineIo, IndWaitShowsPromptStatusAndCursorAndRestoresTheHelpLine) {
  p.display.mode = DisplayMode::kDec;
  load({{0, word(kInd, 20)}, {20, 555}});
  std::string prompt;
  // The output row has to be copied during the wait, because Enter later changes it. The second
  // wait is the first one inside IND, before any digit is echoed.
  frontend.on_wait = [&](const Console&) {
    waits.push_back(view());
    if (waits.size() == 2) prompt = output_row(1);
  };
  // Four keys give four waits: Space lets IND execute, 5 and Enter answer it, and Esc leaves at
  // the wait that follows.
  frontend.script(Space, "5", Enter, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 4u);
  const WaitView& ind = waits[1];
  EXPECT_EQ(ind.status, "Maskinkoden IND venter på tal (se skærm)");
  EXPECT_EQ(ind.help, "") << "the help line is cleared while IND waits";
  EXPECT_TRUE(ind.cursor_visible);
  EXPECT_EQ(prompt, ">>          ");
  EXPECT_EQ(ind.machine.cells[20], 0) << "the cell is 0 while IND waits";
  const WaitView& after = waits[3];
  EXPECT_EQ(after.status, "");
  EXPECT_FALSE(after.cursor_visible);
  EXPECT_EQ(after.help.substr(0, 10), "MELLEMRUM:");
  EXPECT_EQ(after.machine.cells[20], 5);
  EXPECT_EQ(dec_field(20), "         5");
}

TEST_F(MachineIo, ALetterFirstShowsTheMessageAndTheWaitGoesOn) {
  load({{0, word(kInd, 20)}, {1, word(kStop, 0)}});
  // Wait 0 is IND's prompt, wait 1 the message caused by the letter, wait 2 the prompt again after
  // Space, wait 3 follows the 7 and wait 4 is the closing message. A letter brings up this message
  // only before a number has been started; inside the field it just beeps.
  at_waits(frontend, "a", Space, "7", Enter, Esc);
  run(false);
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_EQ(waits[0].status, "Maskinkoden IND venter på tal (se skærm)");
  EXPECT_EQ(waits[1].status,
            "Maskinkoden IND kan kun læse helt tal -32768..32767  - Tryk på en tast");
  EXPECT_FALSE(waits[1].cursor_visible);
  EXPECT_EQ(waits[2].status, "") << "the waiting message is gone as well";
  EXPECT_TRUE(waits[2].cursor_visible);
  EXPECT_EQ(p.machine.cells[20], 7);
  EXPECT_EQ(frontend.bells(), 1);
}

// The message is in the plain colours and its key prompt in their reverse, black on grey,
// although IND remembers the output screen's colours meanwhile.
TEST_F(MachineIo, TheWrongInputPromptIsInReversedBaseColours) {
  load({{0, word(kInd, 20)}, {1, word(kStop, 0)}});
  // The first Esc cancels IND after the message is dismissed, and the second answers the closing
  // message.
  at_waits(frontend, "a", Space, Esc, Esc);
  std::vector<std::pair<std::uint8_t, std::uint8_t>> attrs;  // columns 1 and 53 of row 4
  frontend.on_wait = [&](const Console& c) {
    attrs.emplace_back(c.cell(1, 4).attr, c.cell(53, 4).attr);
  };
  run(false);
  ASSERT_GE(attrs.size(), 2u);
  // Index 1 is the wait with the message up. Swapping the two halves of 0x07 gives the reversed
  // 0x70.
  EXPECT_EQ(attrs[1].first, 0x07);
  EXPECT_EQ(attrs[1].second, 0x70) << "not green on grey";
}

TEST_F(MachineIo, CursorStaysInTheFieldAfterTheMessageAndAfterTab) {
  load({{0, word(kInd, 20)}, {1, word(kStop, 0)}});
  std::vector<std::pair<int, int>> cursor;
  frontend.on_wait = [&](const Console& c) {
    // The screen's cursor counts from 0, while the expectations count from 1 like the console's
    // cells.
    cursor.emplace_back(c.screen().cursor_x + 1, c.screen().cursor_y + 1);
  };
  at_waits(frontend, "a", Space, Tab, "7", Enter, Esc);
  run(false);
  ASSERT_GE(cursor.size(), 4u);
  EXPECT_EQ(cursor[0], std::make_pair(30, 15));
  EXPECT_EQ(cursor[2], std::make_pair(30, 15)) << "after the message";
  EXPECT_EQ(cursor[3], std::make_pair(30, 15)) << "after TAB redrew the display";
}

TEST_F(MachineIo, ExtendedKeysBeforeANumberBeepWithoutScrolling) {
  load({{0, word(kInd, 20)}, {1, word(kStop, 0)}});
  at_waits(frontend, Up, Down, PgDn, CtrlPgDn, F1, Tab, "3", Enter, Esc);
  run(false);
  EXPECT_EQ(p.display.MemoryTop, 0);
  // The four bells match the four scrolling keys. F1 and Tab still do their work during this wait,
  // as the help flag and display mode below show, although Tab beeps once a digit has been typed.
  EXPECT_EQ(frontend.bells(), 4);
  EXPECT_TRUE(p.InstructionHelpShown);
  EXPECT_EQ(p.display.mode, DisplayMode::kSymb);
  EXPECT_EQ(p.machine.cells[20], 3);
}

TEST_F(MachineIo, UdLinesArePaddedToTwelve) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {-32768, "-32768      "}, {32767, "32767       "}, {0, "0           "}, {-1, "-1          "}};
  int line = 1;
  for (const auto& [v, text] : cases) {
    output_value(p, v);
    // Stored lines are indexed from 1, so the four values fill entries 1 to 4 and next_line ends
    // at 5.
    EXPECT_EQ(p.display.output.lines[static_cast<std::size_t>(line)], text);
    EXPECT_EQ(output_row(line), text);
    EXPECT_EQ(console.cell(28, 14 + line).attr, 0x27) << "in the screen's colours";
    ++line;
  }
  EXPECT_EQ(p.display.output.next_line, 5);
}

TEST_F(MachineIo, UdInARunWritesTheCellsValue) {
  load({{0, word(kUd, 20)}, {1, word(kStop, 0)}, {20, -32768}});
  at_waits(frontend, Esc);
  run(false);
  EXPECT_EQ(output_row(1), "-32768      ");
}

TEST_F(MachineIo, TheSeventhLineScrollsTheScreenUp) {
  for (int v = 1; v <= 6; ++v) output_value(p, v);
  // A next_line of 7 means the six lines are full; scrolling is put off until something more is
  // written.
  EXPECT_EQ(p.display.output.next_line, 7);
  output_division_by_zero(p);
  for (int line = 1; line <= 5; ++line)
    EXPECT_EQ(output_row(line), std::to_string(line + 1) + std::string(11, ' ')) << line;
  EXPECT_EQ(output_row(6), "DIV. MED 0  ");
  EXPECT_EQ(row_text(console, 20, 40, 40), " ") << "column 40 of the last row is blank";
  EXPECT_EQ(p.display.output.next_line, 7);
  EXPECT_EQ(p.display.output.lines[1], "2           ");
  EXPECT_EQ(p.display.output.lines[6], "DIV. MED 0  ");
}

TEST_F(MachineIo, IndOnAFullScreenScrollsFirst) {
  for (int v = 1; v <= 6; ++v) output_value(p, v);
  load({{0, word(kInd, 20)}, {1, word(kStop, 0)}});
  std::string prompt_row;
  frontend.on_wait = [&](const Console&) {
    // Keeps the first wait's row only, since later waits would already show the typed 9.
    if (prompt_row.empty()) prompt_row = output_row(6);
  };
  at_waits(frontend, "9", Enter, Esc);
  run(false);
  EXPECT_EQ(prompt_row, ">>          ");
  // The value 1 has been scrolled off before the prompt appears, so IND takes a line of its own
  // just as UD does.
  EXPECT_EQ(output_row(1), "2           ");
  EXPECT_EQ(output_row(6), ">>9         ");
  EXPECT_EQ(p.display.output.next_line, 7);
}

}  // namespace
}  // namespace breko::testing
