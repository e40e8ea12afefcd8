// HurtigAssemblering: no pauses, a key check between lines, a blank pauses and ESC stops.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "commands/assembly.h"
#include "assembly_screen.h"
#include "core/machine_core.h"

namespace breko::testing {
namespace {

const std::string kPauseHelp =
    padded("MELLEMRUM: genoptag assemblering     ESC: stop assemblering");
const std::string kMenuHelp = padded("ESC: retur til hovedmenu");

// A value no line of the text produces: HENT 1 to HENT 5 are the words 513 to 517.
constexpr std::int32_t kUntouched = 99;

// Five lines, each writing its own cell: "HENT 1" .. "HENT 5" into cells 0..4. A key scripted
// after_polls(n) arrives in the key check after line n.
class FastAssembly : public AssemblyScreen {
 protected:
  void SetUp() override {
    AssemblyScreen::SetUp();
    p.StepMode = false;
    set_text({"HENT 1", "HENT 2", "HENT 3", "HENT 4", "HENT 5"});
    p.machine.cells.fill(kUntouched);
    // Put up so that a test can tell a run that leaves the help line alone from one that clears
    // it.
    show_help_line(p, "ESC: retur til hovedmenu");
  }
  void assemble_all() {
    assemble(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
  }
  // Counts the words in place from cell 0 on, then requires the other cells to be untouched. After
  // three lines the loop stops at n = 3 and cells 3 and up must hold 99, so a gap or a stray write
  // fails the test.
  int cells_written() const {
    int n = 0;
    while (n < 5 &&
           p.machine.cells[static_cast<std::size_t>(n)] == instruction_word(opcode::kHent, n + 1))
      ++n;
    for (int i = n; i < kCellCount; ++i)
      EXPECT_EQ(p.machine.cells[static_cast<std::size_t>(i)], kUntouched) << i;
    return n;
  }
};

TEST_F(FastAssembly, RunsThroughWithoutWaitingAndLeavesTheHelpLine) {
  p.assembly.ErrorMessage = "fra sidst";
  p.display.mode = DisplayMode::kDec;
  assemble_all();
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
  EXPECT_EQ(p.assembly.ErrorLine, 4);
  EXPECT_EQ(p.assembly.ErrorColumn, 24);
  EXPECT_EQ(p.assembly.ErrorMessage, "fra sidst");
  EXPECT_EQ(cells_written(), 5);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(p.assembly.lines.word_line(n), n) << "cell " << n;
  EXPECT_EQ(row_text(console, 24), kMenuHelp);
  // The memory window shows each word as it is written.
  EXPECT_EQ(row_text(console, 6, 49, 58), "       513");
  EXPECT_EQ(row_text(console, 10, 49, 58), "       517");
}

TEST_F(FastAssembly, BlankPausesUntilBlankAndOnlyThoseKeysCount) {
  frontend.script(after_polls(1), Space, "x", Tab, Enter, Down, Space);
  assemble_all();
  // The first Space is taken by the key check between lines; x, Tab, Enter, Down and the second
  // Space are read in the pause, one wait each.
  ASSERT_EQ(waits.size(), 5u);
  for (const Seen& s : waits) EXPECT_EQ(s.help_line, kPauseHelp);
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
  EXPECT_EQ(cells_written(), 5);
  EXPECT_EQ(p.display.mode, DisplayMode::kBin) << "TAB is not read through read_key in the pause";
  EXPECT_EQ(p.display.MemoryTop, 1) << "the scroll keys work in the pause";
  EXPECT_EQ(row_text(console, 24), padded(""));
}

TEST_F(FastAssembly, TabSwitchesTheDisplayModeAndTheRunGoesOn) {
  frontend.script(Tab);
  assemble_all();
  EXPECT_EQ(p.display.mode, DisplayMode::kSymb);
  EXPECT_EQ(row_text(console, 6, 51, 58), "HENT   1");
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
  EXPECT_EQ(cells_written(), 5);
}

// How a run ends, by the keys typed during it and the lines it assembles. Any key read in the
// key check takes the help line away.
struct FastEnd {
  const char* name;
  std::vector<std::string> lines;  // the fixture's five lines when empty
  void (*keys)(MemoryFrontend&);
  int status;
  const char* message;
  int line;
  int column;
  int cells;
  std::size_t pauses;
  int memory_top;
  std::string help_row;
};

void PrintTo(const FastEnd& c, std::ostream* os) { *os << c.name; }

class FastRunEnds : public FastAssembly, public ::testing::WithParamInterface<FastEnd> {};

TEST_P(FastRunEnds, StatusMessageLineAndWhatWasWritten) {
  const FastEnd& c = GetParam();
  if (!c.lines.empty()) set_text(c.lines);
  c.keys(frontend);
  assemble_all();
  EXPECT_EQ(p.assembly.AssemblyStatus, c.status);
  EXPECT_EQ(p.assembly.ErrorMessage, c.message);
  EXPECT_EQ(p.assembly.ErrorLine, c.line);
  EXPECT_EQ(p.assembly.ErrorColumn, c.column);
  EXPECT_EQ(cells_written(), c.cells);
  EXPECT_EQ(waits.size(), c.pauses);
  EXPECT_EQ(p.display.MemoryTop, c.memory_top);
  EXPECT_EQ(row_text(console, 24), c.help_row);
}

const std::vector<std::string> kErrorOnLine1 = {"HENT 1", "HENT 2 3", "HENT 3"};

INSTANTIATE_TEST_SUITE_P(
    FastAssembly, FastRunEnds,
    ::testing::Values(
        FastEnd{"EscStopsAfterTheLineItArrivesOn", {},
                [](MemoryFrontend& f) { f.script(after_polls(2), Esc); }, 2,
                "Assemblering afbrudt", 2, 24, 3, 0, 0, padded("")},
        FastEnd{"BlankThenEscStops", {},
                [](MemoryFrontend& f) { f.script(after_polls(1), Space, Esc); }, 2,
                "Assemblering afbrudt", 1, 24, 2, 1, 0, padded("")},
        // Alt-D sends the scan code of a blank after its 0: it must not pause the run.
        FastEnd{"OtherKeysAreDroppedWhole", {},
                [](MemoryFrontend& f) {
                  f.script("x", after_polls(0), extended(0x20), after_polls(0), Down);
                },
                0, "", 4, 24, 5, 0, 0, padded("")},
        FastEnd{"AnErrorEndsTheRunOnItsLine", kErrorOnLine1, [](MemoryFrontend&) {}, 1,
                "Forkert linieafslutning", 1, 8, 2, 0, 0, kMenuHelp},
        FastEnd{"EscInTheKeyCheckOfAnErrorLineReplacesTheError", kErrorOnLine1,
                [](MemoryFrontend& f) { f.script(after_polls(1), Esc); }, 2,
                "Assemblering afbrudt", 1, 8, 2, 0, 0, padded("")}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace breko::testing
