// StepAssemblering: a pause after every line with the "<" and ">" markers, and the keys of
// the pause.
#include <gtest/gtest.h>

#include "commands/assembly.h"
#include "assembly_screen.h"
#include "core/machine_core.h"

namespace breko::testing {
namespace {

const std::string kStepHelp =
    padded("MELLEMRUM: fortsæt med næste linie                           ESC: stop assembler");

class StepAssembly : public AssemblyScreen {
 protected:
  void SetUp() override {
    AssemblyScreen::SetUp();
    p.StepMode = true;
  }
  void assemble_all() {
    assemble(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
  }
};

TEST_F(StepAssembly, PausesOnEveryLineWithBothMarkers) {
  set_text({"X = 5", "", "; kommentar", "HENT X", "L:", "STOP"});
  script({Space, Space, Space, Space, Space, Space});
  assemble_all();

  ASSERT_EQ(waits.size(), 6u) << "blank, comment and label lines pause too";
  // Cell 31 is the last of the right half, cell 0 the first of the left half.
  const std::vector<Place> memory_marker[] = {{{66, 21}}, {{66, 21}}, {{66, 21}},
                                              {{47, 6}},  {{47, 6}},  {{47, 7}}};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(waits[i].source_markers, std::vector<int>{static_cast<int>(i) + 6}) << i;
    EXPECT_EQ(waits[i].memory_markers, memory_marker[i]) << i;
    EXPECT_EQ(waits[i].help_line, kStepHelp) << i;
  }
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
  EXPECT_EQ(p.assembly.ErrorLine, 5);
  const Seen after = seen_on(console);
  EXPECT_TRUE(after.source_markers.empty());
  EXPECT_TRUE(after.memory_markers.empty());
  EXPECT_EQ(console.cell(47, 7).ch, ':');
  EXPECT_EQ(console.cell(66, 21).ch, ':');
  EXPECT_EQ(after.help_line, padded(""));
  EXPECT_EQ(p.machine.cells[31], 5);
  EXPECT_EQ(p.machine.cells[0], instruction_word(opcode::kHent, 31));
  EXPECT_EQ(p.machine.cells[1], instruction_word(opcode::kStop, 0));
  // What each cell was filled by, as the fast assembly keeps it too.
  EXPECT_EQ(p.assembly.lines.word_line(0), 3);
  EXPECT_EQ(p.assembly.lines.word_line(1), 5);
  EXPECT_EQ(p.assembly.lines.cells[31], (FilledBy{0, true}));
}

TEST_F(StepAssembly, MemoryMarkerIsDrawnInPanelColours) {
  set_text({"STOP"});
  frontend.on_wait = [this](const Console& c) {
    EXPECT_EQ(c.cell(47, 6).ch, '>');
    EXPECT_EQ(c.cell(47, 6).attr, 0x17);
    EXPECT_EQ(c.cell(23, 6).attr, 0x07);
  };
  script({Space});
  assemble_all();
}

// The editor column scrolls as the editor's cursor keys would: by a line at a time past the
// bottom, and straight back to a line above the window.
TEST_F(StepAssembly, TheLineBeingAssembledStaysInView) {
  set_text(numbered_lines(30), 14);
  std::vector<int> first_lines;
  std::vector<std::string> marked_lines;  // the editor row beside "<"
  frontend.on_wait = [&](const Console& c) {
    const Seen s = seen_on(c);
    waits.push_back(s);
    first_lines.push_back(p.view.first_line);
    marked_lines.push_back(s.source_markers.size() == 1
                               ? row_text(c, s.source_markers[0], 1, 22)
                               : "no single marker");
  };
  script(std::vector<ScriptKey>(30, Space));
  assemble_all();
  ASSERT_EQ(waits.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marked_lines[static_cast<std::size_t>(i)], padded("TOM ; linie " + std::to_string(i), 22));
    EXPECT_EQ(first_lines[static_cast<std::size_t>(i)], std::max(i - 15, 0));
  }
  EXPECT_EQ(p.view.first_line, 14) << "the editor is left where the run took it";
}

TEST_F(StepAssembly, ScrollKeysAndF1InThePause) {
  set_text({"TOM", "TOM"});
  script({PgDn, Space, PgUp, F1, F1, Tab, Space});
  assemble_all();
  ASSERT_EQ(waits.size(), 7u);
  EXPECT_EQ(waits[0].memory_markers, (std::vector<Place>{{47, 6}}));
  // After PgDn cell 0 is off the window; the redrawn rows show no marker.
  EXPECT_TRUE(waits[1].memory_markers.empty());
  EXPECT_EQ(waits[1].source_markers, std::vector<int>{6});
  // Line 1 wrote cell 1, still off the window.
  EXPECT_TRUE(waits[2].memory_markers.empty());
  EXPECT_EQ(waits[2].source_markers, std::vector<int>{7});
  // PgUp brings cell 1 back but only F1 draws the markers again.
  EXPECT_TRUE(waits[3].memory_markers.empty());
  EXPECT_EQ(waits[4].memory_markers, (std::vector<Place>{{47, 7}}));
  EXPECT_EQ(waits[4].source_markers, std::vector<int>{7}) << "the box leaves column 23 free";
  // The second F1 takes the box away, repainting the editor column, and the marker returns.
  EXPECT_EQ(waits[5].source_markers, std::vector<int>{7});
  EXPECT_EQ(waits[5].memory_markers, (std::vector<Place>{{47, 7}}));
  EXPECT_FALSE(p.InstructionHelpShown);
  EXPECT_EQ(p.display.mode, DisplayMode::kBin) << "TAB does nothing in the pause";
  EXPECT_EQ(p.display.MemoryTop, 0);
  EXPECT_EQ(p.assembly.AssemblyStatus, 0);
}

TEST_F(StepAssembly, F1InThePauseShowsTheInstructionBox) {
  set_text({"TOM"});
  script({F1, Space});
  assemble_all();
  EXPECT_TRUE(p.InstructionHelpShown);
  EXPECT_EQ(row_text(console, 6, 3, 21), "┌──Instruktioner──┐");
  EXPECT_EQ(console.cell(23, 6).ch, ' ') << "the marker is removed at the end of the pause";
}

// How a step run ends: the keys given in its pauses, the status, message and line it leaves,
// and the number of pauses it made.
struct StepEnd {
  const char* name;
  std::vector<std::string> lines;
  std::vector<ScriptKey> keys;
  int status;
  std::string message;
  int line;
  std::size_t pauses;
};

class StepRunEnds : public StepAssembly, public ::testing::WithParamInterface<StepEnd> {};

TEST_P(StepRunEnds, StatusMessageLineAndPauses) {
  const StepEnd& c = GetParam();
  set_text(c.lines);
  p.assembly.ErrorMessage = "fra sidst";
  script(c.keys);
  assemble_all();
  EXPECT_EQ(p.assembly.AssemblyStatus, c.status);
  EXPECT_EQ(cp865::to_utf8(p.assembly.ErrorMessage), c.message);
  EXPECT_EQ(p.assembly.ErrorLine, c.line);
  EXPECT_EQ(waits.size(), c.pauses);
  const Seen after = seen_on(console);
  EXPECT_TRUE(after.source_markers.empty());
  EXPECT_TRUE(after.memory_markers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    StepAssembly, StepRunEnds,
    ::testing::Values(
        StepEnd{"EscStops",
                {"HENT 1", "HENT 2", "HENT 3"},
                {Space, Esc},
                2,
                "Assemblering afbrudt",
                1,
                2},
        StepEnd{"EscAfterAnErrorReplacesIt", {"X", "STOP"}, {Esc}, 2, "Assemblering afbrudt", 0, 1},
        StepEnd{"AnErrorLinePausesFirst",
                {"HENT X Y", "STOP"},
                {Space},
                1,
                "Forkert linieafslutning",
                0,
                1},
        StepEnd{"LabelDefinedTwiceEndsWithoutAPause",
                {"L: TOM", "L: STOP", "TOM"},
                {Space},
                1,
                "Variabel/label allerede defineret",
                1,
                1},
        StepEnd{"SuccessKeepsTheEarlierMessage", {"TOM"}, {Space}, 0, "fra sidst", 0, 1},
        StepEnd{
            "OtherKeysAreIgnored", {"TOM"}, {code('x'), Enter, Tab, Space}, 0, "fra sidst", 0, 4},
        // Alt-D and Alt-] send the scan codes of blank and ESC after their 0.
        StepEnd{"ExtendedKeysNeverContinueOrStop",
                {"TOM"},
                {extended(0x20), extended(0x1B), Space},
                0,
                "fra sidst",
                0,
                3}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(StepAssembly, EscStopsWithWhatWasWrittenKept) {
  set_text({"HENT 1", "HENT 2", "HENT 3"});
  p.machine.cells[2] = 77;
  script({Space, Esc});
  assemble_all();
  EXPECT_EQ(p.machine.cells[0], instruction_word(opcode::kHent, 1));
  EXPECT_EQ(p.machine.cells[1], instruction_word(opcode::kHent, 2));
  EXPECT_EQ(p.machine.cells[2], 77);
  EXPECT_EQ(seen_on(console).help_line, padded(""));
}

}  // namespace
}  // namespace breko::testing
