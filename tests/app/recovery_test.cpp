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
  // Runs the start-up with `keys` after the title screen's; the boxes seen, each once, by the
  // rows below the top frame line.
  std::vector<std::string> boxes_at_start(std::vector<ScriptKey> keys) {
    std::vector<std::string> boxes;
    frontend.on_wait = [&](const Console& c) {
      const std::string box = region_text(c, 6, 10, 39, 12);
      if (box.find("║") != std::string::npos && (boxes.empty() || boxes.back() != box))
        boxes.push_back(box);
    };
    frontend.script(Space);
    for (const ScriptKey& k : keys) frontend.script(k);
    start_up(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
    frontend.on_wait = nullptr;
    return boxes;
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

// What the start says besides the offer: a file the disk had no room for is offered with its
// end missing; one that holds no line at all, and a place that takes no file, are said once.
TEST_F(Recovery, AFileCutShortIsOfferedWithItsEndMissing) {
  const std::string whole = recovery_file_bytes(text_of({"A", "B", "C"}), "A.BRK", "C:\\X");
  recovery.put("cut", whole.substr(0, whole.size() - 3));
  EXPECT_EQ(boxes_at_start({code('j')}),
            std::vector<std::string>{" ║   Der er en tekst, som ikke  ║ \n"
                                     " ║  blev gemt. Hent den? (j/n)  ║ \n"
                                     " ╚═════ Slutningen mangler ═════╝ "});
  EXPECT_EQ(p.text.last_line(), 1) << "the two whole lines";
}

TEST_F(Recovery, ATextThatCouldNotBeWrittenIsSaidOnce) {
  recovery.put("empty", "");
  recovery.put("header only", "BREKO reco");
  recovery.put("other", "not a recovery file");
  EXPECT_EQ(boxes_at_start({Space}),
            std::vector<std::string>{" ║    Teksten fra sidste gang   ║ \n"
                                     " ║      kunne ikke gemmes.      ║ \n"
                                     " ╚══════════════════════════════╝ "});
  EXPECT_EQ(recovery.set_aside.size(), 3u) << "all kept aside, none deleted";
}

TEST_F(Recovery, NoPlaceForARecoveryFileIsSaidAtTheStart) {
  recovery.keepable = false;
  EXPECT_EQ(boxes_at_start({Space}),
            std::vector<std::string>{" ║  Ugemt tekst kan ikke reddes ║ \n"
                                     " ║   ved afbrydelse. Gem tit!   ║ \n"
                                     " ╚══════════════════════════════╝ "});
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
