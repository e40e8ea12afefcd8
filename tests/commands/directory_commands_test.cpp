/*
 * Drives the Dir and ChangeDir commands with scripted keys over a temporary directory tree and
 * checks what the screen showed at each key wait. A test first puts files into the tree; run then
 * plays the keys, and one WaitShot is recorded before each key, so waits[k] is the screen after
 * the first k keys. Small helpers cut the page indicator or one row of names out of such a shot.
 * The limit on the number of names is tested on collect_file_list directly, without keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_command_fixture.h"
#include "commands/file_list.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;

// The page indicator's place on the list box's bottom border, columns 31..41.
std::string indicator_of(const WaitShot& w) {
  const std::string bottom = w.list.substr(w.list.rfind('\n') + 1);
  // Each box-drawing character is three bytes of UTF-8: a blank, "└" and 28 × "─" come before
  // the place, "─", "┘" and a blank after it.
  const std::size_t start = 1 + 3 + 28 * 3;
  // The place is eleven characters wide, but its length in bytes depends on how many of them are
  // dashes, so its end is measured back from the end of the line.
  return bottom.substr(start, bottom.size() - start - (3 + 3 + 1));
}

// The shot starts at screen row 7, so row 9, the first with names, is its third line. screen_row
// must lie within the box.
std::string list_row(const WaitShot& w, int screen_row) {
  std::size_t start = 0;
  for (int r = 7; r < screen_row; ++r) start = w.list.find('\n', start) + 1;
  return w.list.substr(start, w.list.find('\n', start) - start);
}

class Directories : public FileCommandTest {
 protected:
  // Three digits with leading zeros keep alphabetical and numeric order the same up to F999, so a
  // test can tell which name stands where.
  void put_files(int count, std::string_view extension = ".BRK") {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d", i);
      tree.put(std::string(name) + std::string(extension), "");
    }
  }
};

TEST_F(Directories, ThirtyThreeNamesFitOnePageWithoutIndicator) {
  // A page is 11 rows of three names on rows 9 to 19, so F032 takes the last place. PgDn then
  // changes nothing and rings no bell.
  put_files(33);
  run(dir_command, Enter, PgDn, Enter);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(indicator_of(waits[1]), "───────────");
  EXPECT_NE(list_row(waits[1], 19).find("F030.BRK     F031.BRK     F032.BRK"), std::string::npos);
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Directories, ThirtyFourNamesPageWithA3AndA4) {
  put_files(34);
  // PgUp on the first page does nothing, the first PgDn turns to F033 alone, and the second stays
  // there. A4 stands for a page after this one, A3 for a page before it.
  run(dir_command, Enter, PgUp, PgDn, PgDn, Down, PgUp, Esc);
  ASSERT_EQ(waits.size(), 7u);
  EXPECT_EQ(indicator_of(waits[1]), "─────── A4 ");
  EXPECT_EQ(indicator_of(waits[2]), "─────── A4 ") << "no page before the first";
  EXPECT_EQ(indicator_of(waits[3]), "─────── A3 ");
  EXPECT_NE(list_row(waits[3], 9).find("F033.BRK"), std::string::npos);
  EXPECT_EQ(list_row(waits[3], 10).find("F0"), std::string::npos) << "the page holds one name";
  EXPECT_EQ(waits[4].list, waits[3].list) << "no page after the last";
  EXPECT_EQ(indicator_of(waits[6]), "─────── A4 ");
  EXPECT_NE(list_row(waits[6], 9).find("F000.BRK"), std::string::npos);
  EXPECT_EQ(frontend.bells(), 1) << "only Down is refused";
  EXPECT_NE(waits[1].list.find(" *.BRK "), std::string::npos);
}

TEST_F(Directories, AMiddlePageShowsBothKeys) {
  // Three pages, of 33, 33 and 4 names.
  put_files(70);
  run(dir_command, Enter, PgDn, PgDn, Esc);
  EXPECT_EQ(indicator_of(waits[2]), "──── A3/A4 ");
  EXPECT_EQ(indicator_of(waits[3]), "─────── A3 ");
}

TEST_F(Directories, TheListHoldsAtMost126NamesThenTheParentAndTheMarker) {
  put_files(130);
  FileList list;
  // last is an index, not a count. The 126 names take entries 0 to 125, so the marker lands on 127
  // after the parent, or on 126 without it. It is added when names were left out, here four of
  // 130.
  collect_file_list(p, list, "*.BRK", true);
  ASSERT_EQ(list.last, 127);
  EXPECT_EQ(list.entries[125], "F125.BRK");
  EXPECT_EQ(list.entries[126], "..\\");
  EXPECT_EQ(list.entries[127], ">>>>>>");
  collect_file_list(p, list, "*.BRK", false);
  ASSERT_EQ(list.last, 126);
  EXPECT_EQ(list.entries[126], ">>>>>>");

  fs::remove(tree.path() / "F129.BRK");
  fs::remove(tree.path() / "F128.BRK");
  fs::remove(tree.path() / "F127.BRK");
  fs::remove(tree.path() / "F126.BRK");
  collect_file_list(p, list, "*.BRK", true);
  ASSERT_EQ(list.last, 126) << "exactly 126 names: no marker";
  EXPECT_EQ(list.entries[126], "..\\");

  // Only the program's field changes. The file system stays in the tree and finds the same 126
  // names, so the entry that goes is the parent.
  p.CurrentDirectory = "C:\\";
  collect_file_list(p, list, "*.BRK", true);
  EXPECT_EQ(list.last, 125) << "a root has no parent entry";
}

TEST_F(Directories, DirectoriesAreListedWithABackslashButNeverDotEntries) {
  tree.put("A.BRK", "");
  fs::create_directories(tree.path() / "KURSUS");
  fs::create_directories(tree.path() / "GAMLE.BRK");
  run(dir_command, "*.*", Enter, Enter);
  const std::string row = list_row(waits.at(4), 9);
  EXPECT_NE(row.find("       A.BRK   GAMLE.BRK\\      KURSUS\\"), std::string::npos) << row;
  EXPECT_EQ(waits.at(4).list.find(" .\\"), std::string::npos);
  EXPECT_EQ(waits.at(4).list.find("..\\"), std::string::npos) << "Dir never lists the parent";
}

TEST_F(Directories, TheMaskGetsTheExtensionsAsTyped) {
  tree.put("A.BRK", "");
  tree.put("B.BRC", "");
  tree.put("SUB/C.BRC", "");
  tree.put("SUB/D.BRK", "");
  struct Case {
    const char* mask;
    const char* shown;
    const char* not_shown;
  };
  // A bare * lists .BRK, a directory alone lists .BRC, and an extension that was typed is kept.
  const Case cases[] = {
      {"*", "A.BRK", "B.BRC"},
      {"sub\\", "C.BRC", "D.BRK"},
      {"*.brc", "B.BRC", "A.BRK"},
  };
  for (const auto& c : cases) {
    waits.clear();
    run(dir_command, c.mask, Enter, Esc);
    const std::string& list = waits.back().list;
    EXPECT_NE(list.find(c.shown), std::string::npos) << c.mask << "\n" << list;
    EXPECT_EQ(list.find(c.not_shown), std::string::npos) << c.mask << "\n" << list;
  }
}

TEST_F(Directories, NoMatchShowsTheEmptyBoxAndTheScreenComesBack) {
  fill_text(20);
  redraw_screen();
  const std::string before = region_text(console, 1, 5, 80, 22);
  run(dir_command, "*.xyz", Enter, Esc);
  EXPECT_EQ(messages(), std::vector<std::string>{"Ingen filer | Tryk på ESC"});
  // An empty result is no error: the FEJL boxes of ChangeDir have 0x74 here.
  EXPECT_EQ(box_waits().front().box_corner.attr, 0x70);
  EXPECT_EQ(region_text(console, 1, 5, 80, 22), before);
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

TEST_F(Directories, ChangeDirFollowsTheTextAndShowsTheDriveOnTheStatusLine) {
  fs::create_directories(tree.path() / "Kursus" / "Sub");
  p.CurrentFileName = "PROG";
  clear_status(p);
  // Typed in small letters, the directory still takes its spelling from the disk. Each later run
  // starts where the one before it ended.
  run(change_dir_command, "kursus", Enter);
  EXPECT_EQ(p.CurrentDirectory, dos("Kursus"));
  EXPECT_EQ(waits.front().field.substr(0, dos().size()), dos()) << "offered as it is";
  EXPECT_EQ(row_text(console, 4).substr(0, 10), "C:PROG.BRK");
  run(change_dir_command, "sub", Enter);
  EXPECT_EQ(p.CurrentDirectory, dos("Kursus\\Sub"));
  run(change_dir_command, "..", Enter);
  EXPECT_EQ(p.CurrentDirectory, dos("Kursus"));
  run(change_dir_command, "\\", Enter);
  EXPECT_EQ(p.CurrentDirectory, "C:\\");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

TEST_F(Directories, ChangeDirToWhatIsMissingKeepsTheTextForCorrection) {
  fs::create_directories(tree.path() / "KURSUS");
  const std::string start = p.CurrentDirectory;
  // ESC closes the box and returns to the field with the text still in it. Typing b: then replaces
  // nope, while the Backspaces in the last run delete it one character at a time.
  run(change_dir_command, "nope", Enter, Esc, "b:", Enter, Esc, Esc);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Kan ikke finde directory | Tryk på ESC",
                                                  "Kan ikke finde directory | Tryk på ESC"}));
  for (const WaitShot& w : box_waits()) {
    EXPECT_EQ(w.box_corner.attr, 0x74);
    EXPECT_NE(w.box.find(" FEJL "), std::string::npos);
  }
  // Not upper-cased, and still there after the box.
  EXPECT_EQ(waits.at(6).field.substr(0, 4), "nope");
  EXPECT_EQ(waits.back().field.substr(0, 2), "b:");
  EXPECT_EQ(waits.back().help.substr(0, 19), "ESC: exit ChangeDir");
  EXPECT_EQ(p.CurrentDirectory, start);
  // The program and the file system each hold a current directory, and a failed change must leave
  // both alone.
  EXPECT_EQ(files.current_directory(), start);

  // Corrected, it goes through.
  waits.clear();
  run(change_dir_command, "nope", Enter, Esc, Backspace, Backspace, Backspace, Backspace, "KURSUS",
      Enter);
  EXPECT_EQ(p.CurrentDirectory, dos("KURSUS"));
}

}  // namespace
}  // namespace breko::testing
