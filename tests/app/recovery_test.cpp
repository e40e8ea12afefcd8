// The text a program was ended with: kept ready at every key and command, offered at the next
// start after the title screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/recovery_format.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

SourceText text_of(const std::vector<std::string>& lines) {
  SourceText t;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) t.insert_line(static_cast<int>(i));
    t.set_line_text(static_cast<int>(i), lines[i]);
  }
  return t;
}

const std::string kOffer1 = "Der er en tekst, som ikke";
const std::string kOffer2 = "blev gemt. Hent den? (j/n)";

class Recovery : public ProgramTest {
 protected:
  // Runs the start-up with `answers` after the title screen's key; records the offers seen
  // (two boxes in a row look like one here: their bells tell them apart).
  void start_with(std::vector<ScriptKey> answers) {
    // Each box once, however many keys it read.
    frontend.on_wait = [&, in_box = false](const Console& c) mutable {
      const std::string box = region_text(c, 6, 9, 39, 12);
      const bool offer = box.find("Hent den?") != std::string::npos;
      if (offer && !in_box) offers.push_back(box);
      in_box = offer;
    };
    frontend.script(Space);
    for (const ScriptKey& k : answers) frontend.script(k);
    start_up(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
    frontend.on_wait = nullptr;
  }
  std::vector<std::string> offers;
};

TEST_F(Recovery, JTakesTheTextBackWithItsNameAndDirectoryStillUnsaved) {
  const SourceText left = text_of({"; MIT PROGRAM", "      HENT X", "X = 3"});
  recovery.put("a", recovery_file_bytes(left, "PROG.BRK", "C:\\HOME\\PUPIL\\KURSUS"));
  start_with({code('x'), code('j')});
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0],
            " ╔══════════════════════════════╗ \n"
            " ║   Der er en tekst, som ikke  ║ \n"
            " ║  blev gemt. Hent den? (j/n)  ║ \n"
            " ╚══════════════════════════════╝ ");
  EXPECT_EQ(frontend.bells(), 2) << "the box's own bell, then the x";
  EXPECT_TRUE(same_lines(p.text, left));
  EXPECT_EQ(p.view, EditorView{});
  EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
  EXPECT_EQ(files.changes, std::vector<std::string>{"C:\\HOME\\PUPIL\\KURSUS"});
  EXPECT_EQ(row_text(console, 6, 1, 23), "; MIT PROGRAM          ");
  EXPECT_EQ(row_text(console, 8, 1, 23), "X = 3                  ");
  EXPECT_EQ(row_text(console, 10, 1, 23), std::string(23, ' ')) << "the box is gone";
  EXPECT_TRUE(text_unsaved(p)) << "no file holds it yet";
  EXPECT_EQ(recovery.dropped, std::vector<std::string>{"a"});
  EXPECT_EQ(recovery.kept, recovery_file_bytes(left, "PROG.BRK", "C:\\HOME\\PUPIL")) <<
      "kept again before its file went (the test's file system stays where it is)";
}

TEST_F(Recovery, NKeepsTheFileAsideAndTheNextIsOffered) {
  recovery.put("newest", recovery_file_bytes(text_of({"NY"}), "", "C:\\HOME\\PUPIL"));
  recovery.put("broken", "not a recovery file");
  recovery.put("oldest", recovery_file_bytes(text_of({"GAMMEL"}), "G.BRK", "C:\\HOME\\PUPIL"));
  start_with({code('n'), code('J')});
  EXPECT_EQ(frontend.bells(), 2) << "one box for each readable file, each with its bell";
  EXPECT_EQ(recovery.set_aside, (std::vector<std::string>{"newest", "broken"}));
  EXPECT_EQ(recovery.dropped, std::vector<std::string>{"oldest"});
  EXPECT_EQ(p.CurrentFileName, "G.BRK");
  EXPECT_EQ(row_text(console, 6, 1, 23), "GAMMEL                 ");
}

TEST_F(Recovery, DecliningAllLeavesAnEmptyProgram) {
  recovery.put("a", recovery_file_bytes(text_of({"A"}), "A.BRK", "C:\\X"));
  start_with({code('N')});
  EXPECT_EQ(recovery.set_aside, std::vector<std::string>{"a"});
  EXPECT_TRUE(is_blank_text(p.text));
  EXPECT_EQ(p.CurrentFileName, "");
  EXPECT_TRUE(files.changes.empty());
  EXPECT_EQ(row_text(console, 10, 1, 23), std::string(23, ' ')) << "the box is gone";
}

TEST_F(Recovery, NothingLeftBehindMeansNoBox) {
  start_with({});
  EXPECT_TRUE(offers.empty());
  EXPECT_EQ(frontend.bells(), 0);
}

// Every key of the editor keeps the bytes ready: the text as a recovery file while no file
// holds it, nothing once it is blank or as it was saved.
TEST_F(Recovery, TheBytesKeptFollowEveryKeyAndCommand) {
  start();
  p.CurrentFileName = "PROG.BRK";
  std::vector<std::string> kept;
  frontend.on_wait = [&](const Console&) { kept.push_back(recovery.kept); };
  frontend.script("E", "X", Backspace, "Y", Esc);
  run_main_loop();
  ASSERT_GE(kept.size(), 5u);
  const auto bytes_for = [&](const char* line) {
    return recovery_file_bytes(text_of({line}), "PROG.BRK", "C:\\HOME\\PUPIL");
  };
  EXPECT_EQ(kept[1], "") << "an empty text: nothing to keep";
  EXPECT_EQ(kept[2], bytes_for("X"));
  EXPECT_EQ(kept[3], "") << "the X taken away again";
  EXPECT_EQ(kept[4], bytes_for("Y"));
  EXPECT_EQ(recovery.kept, bytes_for("Y")) << "after leaving the editor";
  // As if saved: the next command keeps nothing.
  p.SavedText = p.text;
  frontend.script("N", "R");
  run_main_loop();
  EXPECT_EQ(recovery.kept, "");
}

TEST_F(Recovery, LeavingWithJKeepsNothing) {
  start();
  frontend.script("E", "X", Esc, Esc, "n");
  run_main_loop();
  EXPECT_NE(recovery.kept, "") << "n: the text is still there to lose";
  frontend.script(Esc, "j");
  EXPECT_EQ(run_until_end(), 0);
  EXPECT_EQ(recovery.kept, "") << "the pupil chose to leave it";
}

}  // namespace
}  // namespace breko::testing
