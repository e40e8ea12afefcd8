// Following a run in the program's own text: the running line "<" beside the line that filled
// the word at P, the memory window kept on P, and Run's stop marks.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "core/assembly_run.h"
#include "run_test_support.h"
#include "screen/editor_column.h"

namespace breko::testing {
namespace {

class Following : public RunTest {
 protected:
  // The text in the editor column, assembled into memory as the assembly leaves it.
  void assemble_source(const std::vector<std::string_view>& lines) {
    p.text = SourceText{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) p.text.insert_line(static_cast<int>(i));
      p.text.set_line_text(static_cast<int>(i), lines[i]);
    }
    reassemble();
  }
  void reassemble() {
    p.assembly = assemble_text(p.text, p.machine);
    ASSERT_EQ(p.assembly.AssemblyStatus, kAssemblyOk);
    for (int n = 0; n < 32; ++n) refresh_cell(p, n);
    redraw();
  }
  void redraw() {
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
  }
  // The rows (6..21) whose column 23 holds `ch`.
  std::vector<int> rows_with(std::uint8_t ch) const {
    std::vector<int> rows;
    for (int row = 6; row <= 21; ++row)
      if (console.cell(23, row).ch == ch) rows.push_back(row);
    return rows;
  }
  // At every wait: the editor's first line and the rows with "<".
  struct Column {
    int first_line;
    std::vector<int> running_rows;
    bool operator==(const Column&) const = default;
  };
  std::vector<Column> columns;
  void record_columns() {
    frontend.on_wait = [this](const Console&) {
      waits.push_back(view());
      columns.push_back({p.view.first_line, rows_with('<')});
    };
  }
};

constexpr std::uint8_t kBullet = 0x07;

std::vector<std::string_view> with_filler(std::vector<std::string_view> head, int filler,
                                          const std::vector<std::string_view>& tail) {
  for (int i = 0; i < filler; ++i) head.push_back("; fyld");
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(Following, SteprunMarksTheLineOfTheWordAtPAndKeepsItInView) {
  // 0: HNEG X   1: HOP VIDERE   20: SUB EN   21: HOP START   X = 0 is cell 30.
  assemble_source(with_filler({"START: HNEG X", "HOP VIDERE"}, 18,
                              {"VIDERE: SUB EN", "HOP START", "EN = 1", "X = 0"}));
  record_columns();
  frontend.script(Space, Space, Space, Space, Space, Esc);
  run(true);
  ASSERT_EQ(columns.size(), 6u);
  const std::vector<Column> expected = {
      {0, {6}},   // P = 0 at the start
      {0, {7}},   // P = 1
      {5, {21}},  // a jump to line 20, on another page: the least scroll shows it at the bottom
      {6, {21}},  // P = 3, line 21
      {0, {6}},   // a jump backwards to line 0
      {0, {}},    // HNEG to the variable X: no line filled its cell with a word
  };
  EXPECT_EQ(columns, expected);
  EXPECT_EQ(waits[5].machine.P, 30);
  EXPECT_EQ(waits[5].markers, marked(30));
  EXPECT_TRUE(rows_with('<').empty()) << "the mark goes with the run";
  EXPECT_EQ(p.RunningLine, -1);
  EXPECT_EQ(console.cell(23, 6).attr, 0x07) << "in the editor's colours";
}

TEST_F(Following, PausedAndEndedRunsAndIndMarkTheLine) {
  assemble_source({"IND X", "UD X", "STOP", "X = 0"});
  record_columns();
  at_waits(frontend, "4", Enter, Esc);
  run(false);
  ASSERT_GE(columns.size(), 3u);
  EXPECT_EQ(columns[0].running_rows, std::vector<int>{6}) << "IND's field: the IND's line";
  EXPECT_TRUE(columns.back().running_rows.empty()) << "the end text: P after STOP, no word there";
  EXPECT_EQ(waits.back().row3, "Maskinkodeprogram afsluttet - Tryk på ESC");
}

TEST_F(Following, APacedRunMarksEachStepAtOneHundredASecondOrSlower) {
  // 0: ADD EN (line 0)   1: HOP START (line 1), for ever.
  assemble_source({"START: ADD EN", "HOP START", "EN = 1"});
  struct Case {
    int speed;
    std::chrono::milliseconds run_for;
    bool follows;
  };
  for (const Case c : {Case{5, std::chrono::milliseconds(1000), true},
                       Case{100, std::chrono::milliseconds(50), true},
                       Case{1000, std::chrono::milliseconds(10), false}}) {
    SCOPED_TRACE(c.speed);
    waits.clear();
    columns.clear();
    p.RunSpeed = c.speed;
    record_columns();
    frontend.script(after_time(c.run_for), Esc, Space);  // Space ends "Tryk på en tast"
    run(false);
    ASSERT_GE(columns.size(), 5u);
    // Every wait but the last, after ESC, lies between two instructions.
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
      SCOPED_TRACE(i);
      const int row = waits[i].machine.P == 1 ? 7 : 6;
      EXPECT_EQ(columns[i].running_rows, c.follows ? std::vector<int>{row} : std::vector<int>{});
    }
  }
}

// 0: HENT EN   1: ADD EN (marked)   2: GEM X   3: HOP START, for ever.
class StopMark : public Following {
 protected:
  void SetUp() override {
    Following::SetUp();
    assemble_source({"START: HENT EN", "ADD EN", "GEM X", "HOP START", "EN = 1", "X = 0"});
    p.text.set_mark(1, true);
    redraw();
    record_columns();
  }
};

TEST_F(StopMark, RunPausesBeforeTheMarkedWordEveryTimeItComesThere) {
  EXPECT_EQ(rows_with(kBullet), std::vector<int>{7});
  at_waits(frontend, Space, Space, Esc);
  run(false);
  ASSERT_EQ(waits.size(), 3u);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(waits[i].title, "RUN - PAUSE");
    EXPECT_EQ(waits[i].help, right_trimmed(run_help("MELLEMRUM: genoptag run", "+/-: fuld fart")));
    EXPECT_EQ(waits[i].machine.P, 1);
    EXPECT_EQ(waits[i].machine.A, 1) << "HENT done, the marked ADD not yet";
    EXPECT_EQ(waits[i].markers, marked(1));
    EXPECT_EQ(columns[i].running_rows, std::vector<int>{7}) << "'<' in place of the bullet";
  }
  EXPECT_EQ(waits[1].machine.cells[30], 2) << "space ran the marked word and the loop once";
  EXPECT_EQ(waits[2].machine.cells[30], 2) << "and again";
  EXPECT_EQ(rows_with('<'), std::vector<int>{});
  EXPECT_EQ(rows_with(kBullet), std::vector<int>{7}) << "the bullet is back once the run ends";
}

TEST_F(StopMark, TheMarkMovesWithItsLine) {
  p.text.insert_line(0);
  p.text.set_line_text(0, "; ny linie");
  reassemble();
  EXPECT_EQ(rows_with(kBullet), std::vector<int>{8});
  at_waits(frontend, Esc);
  run(false);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].title, "RUN - PAUSE");
  EXPECT_EQ(waits[0].machine.P, 1);
  EXPECT_EQ(columns[0].running_rows, std::vector<int>{8});
}

TEST_F(StopMark, AMarkOnTheFirstWordStopsRunAtOnceWithItsMarker) {
  p.text.set_mark(1, false);
  p.text.set_mark(0, true);
  redraw();
  at_waits(frontend, Esc);
  run(false);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].machine.A, 0) << "nothing ran";
  EXPECT_EQ(waits[0].markers, marked(0));
  EXPECT_EQ(markers(), marked(-1)) << "the marker goes with the run";
}

TEST_F(StopMark, SteprunIgnoresMarks) {
  frontend.script(Space, Space, Esc);
  run(true);
  ASSERT_EQ(waits.size(), 3u);
  for (const WaitView& w : waits) EXPECT_EQ(w.title, "STEPRUN");
  EXPECT_EQ(waits[2].machine.P, 2);
  EXPECT_EQ(columns[1].running_rows, std::vector<int>{7});
}

}  // namespace
}  // namespace breko::testing
