/*
 * Drives save_command with scripted keys and judges each run by the bytes on disk, the boxes shown
 * and the name left in p.CurrentFileName. The name typed is upper-cased, given an extension and
 * checked against existing entries, and an existing one is written over only after a yes. Faults
 * come from injected file errors, missing directories or read-only permissions, and after an error
 * box the name is asked for again. The key scripts must therefore also close that box and leave
 * the name field. Waits pile up over several runs in one test, so they are cleared where a later
 * check counts messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_command_fixture.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/screen_assert.h"
#include "support/unprivileged.h"

namespace breko::testing {
namespace {

using namespace breko::literals;
using Op = FailingFileSystem::Operation;
namespace fs = std::filesystem;

const std::string kOld = "THE OLD FILE\r\n";
const std::string kExists = "Filen eksisterer allerede | overskrives (j/n)?";
// Shown when the target cannot be opened at all; the next text is for a write or close that fails
// after that.
const std::string kCannotCreate = "Fejl ved skrivning på fil";
const std::string kWriteFailed = "Fejl under skrivning på fil";

// The bytes expected for a text from fill_text(count): each line is padded with blanks to 22
// characters and ended by CR LF, 24 bytes in all. crlf_lines(3) is thus 72 bytes, and a count of 0
// gives an empty string.
std::string crlf_lines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    std::string line = "HENT " + std::to_string(i);
    line.resize(22, ' ');
    bytes += line + "\r\n";
  }
  return bytes;
}

using Save = FileCommandTest;

TEST_F(Save, NamesGetTheDefaultExtensionAndAreRememberedWithoutDirectory) {
  fs::create_directories(tree.path() / "KURSUS");
  fill_text(3);
  struct Case {
    const char* typed;
    fs::path written;
    const char* remembered;
  };
  // A name without an extension gets .BRK and is remembered with it. A typed .brc is used for the
  // file but dropped from the remembered name, and a final dot means no extension, so nothing is
  // added.
  const Case cases[] = {
      {"prog", "PROG.BRK", "PROG.BRK"},
      {"kursus\\prog", "KURSUS/PROG.BRK", "PROG.BRK"},
      {"prog.brc", "PROG.BRC", "PROG"},
      {"prog.", "PROG.", "PROG."},
  };
  for (const auto& c : cases) {
    // The first two cases both end with PROG.BRK; without clearing, the second would pass even if
    // its save remembered nothing.
    p.CurrentFileName.clear();
    run(save_command, c.typed, Enter);
    EXPECT_EQ(tree.bytes_of(c.written), crlf_lines(3)) << c.typed;
    EXPECT_EQ(p.CurrentFileName, c.remembered) << c.typed;
    fs::remove(tree.path() / c.written);
  }
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

TEST_F(Save, StopMarksStayOutOfTheFileAndInTheText) {
  fill_text(3);
  p.text.set_mark(1, true);
  run(save_command, "prog", Enter);
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), crlf_lines(3)) << "the file holds the text alone";
  EXPECT_TRUE(p.text.marked(1)) << "the marks stay for the session";
}

TEST_F(Save, TheStatusLineShowsTheDriveAndTheNameSavedUnder) {
  run(save_command, "prog.brc", Enter);
  EXPECT_EQ(row_text(console, 4).substr(0, 6), "C:PROG");
  EXPECT_EQ(row_text(console, 4).substr(6, 4), ".BRK") << "the next Save writes PROG.BRK";
  EXPECT_EQ(console.cell(1, 4).foreground(), p.colours.ScreenColours.bg);
  EXPECT_EQ(console.cell(1, 4).background(), p.colours.BaseColours.bg);
}

TEST_F(Save, TheNameOfferedIsTheCurrentOneAndEnterKeepsIt) {
  p.CurrentFileName = "PROG";
  run(save_command, Enter);
  EXPECT_EQ(waits.front().field.substr(0, 4), "PROG");
  // The text was never filled, and an empty text is still saved as one blank line of 24 bytes.
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), std::string(22, ' ') + "\r\n");
  EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
}

TEST_F(Save, AnExistingFileIsOverwrittenOnlyAfterYes) {
  tree.put("PROG.BRK", kOld);
  fill_text(2);
  // Answering "n" leads back to the name field, so the Esc is needed to leave the command.
  run(save_command, "prog", Enter, "n", Esc);
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
  ASSERT_EQ(messages(), std::vector<std::string>{kExists});
  EXPECT_EQ(box_waits().front().box_corner.attr, 0x70) << "DialogColours";
  EXPECT_EQ(waits.back().field.substr(0, 4), "PROG") << "the name is asked again";
  EXPECT_EQ(p.CurrentFileName, "") << "nothing was saved";

  waits.clear();
  frontend.reset_bells();
  // Neither "x" nor Down answers the question: each rings the bell and the same box stays until
  // "J", which counts like "j".
  run(save_command, "prog", Enter, "x", Down, "J");
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), crlf_lines(2));
  EXPECT_EQ(messages(), std::vector<std::string>{kExists});
  EXPECT_EQ(frontend.bells(), 3) << "the box's own bell, then x and Down";
}

TEST_F(Save, ADirectoryCountsAsExistingAndCannotBeWritten) {
  fs::create_directories(tree.path() / "DIR.BRK");
  // "y" is taken as yes too. The first Esc closes the error box, the second leaves the name field.
  run(save_command, "dir", Enter, "y", Esc, Esc);
  EXPECT_EQ(messages(), (std::vector<std::string>{kExists, kCannotCreate}));
  EXPECT_TRUE(fs::is_directory(tree.path() / "DIR.BRK"));
}

TEST_F(Save, AFileThatCannotBeCreatedShowsTheErrorAndAsksAgain) {
  fs::create_directories(tree.path() / "RO");
  make_reachable(tree.path());
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  // Readable and enterable but not writable, so RO can be reached while no new file can be made in
  // it.
  fs::permissions(tree.path() / "RO", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  struct Case {
    const char* typed;
    const char* field;
  };
  // A:\KURSUS\PROG names a drive this host does not have.
  const Case cases[] = {{"a:\\kursus\\prog", "A:\\KURSUS\\PROG"},
                        {"nodir\\prog", "NODIR\\PROG"},
                        {"ro\\prog", "RO\\PROG"}};
  for (const auto& c : cases) {
    // As a user whom the read-only directory binds (root may write anywhere); the child
    // reports the first difference on its own output.
    const bool shown = run_unprivileged([&] {
      waits.clear();
      run(save_command, c.typed, Enter, Esc, Esc);
      // Leave before the checks below, since front() needs at least one box to have been shown.
      if (messages() != std::vector<std::string>{kCannotCreate}) return false;
      const WaitShot error = box_waits().front();
      EXPECT_EQ(error.box_corner.attr, 0x74) << "ErrorColours";
      EXPECT_NE(error.box.find(" FEJL "), std::string::npos) << error.box;
      EXPECT_NE(error.box.find(" Tryk på ESC "), std::string::npos) << error.box;
      EXPECT_EQ(waits.back().field.substr(0, std::string_view(c.field).size()), c.field)
          << "asked again, upper-cased";
      // Failures noted in the child do not reach the parent's test result, so they are turned into
      // the returned value.
      return !::testing::Test::HasFailure();
    });
    EXPECT_TRUE(shown) << c.typed;
  }
  EXPECT_TRUE(fs::is_empty(tree.path() / "RO"));
}

TEST_F(Save, AWriteFailingHalfwayLeavesTheOldFile) {
  tree.put("PROG.BRK", kOld);
  fill_text(5);
  files.fail(Op::kWrite, 3, kDosWriteFault);
  run(save_command, "prog", Enter, "j", Esc);
  EXPECT_EQ(messages(), (std::vector<std::string>{kExists, kWriteFailed}));
  EXPECT_EQ(box_waits().back().box_corner.attr, 0x74);
  // The user has already said yes, yet the old bytes must survive, so the new ones cannot have
  // gone straight into PROG.BRK.
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
  EXPECT_EQ(p.CurrentFileName, "") << "the name of a failed save is not remembered";
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.path()), {}), 1) << "no temporary left";
}

// An error may be reported only when the file is closed, so the old file may not be replaced
// before the close has succeeded.
TEST_F(Save, AFailedCloseIsAFailedSave) {
  tree.put("PROG.BRK", kOld);
  files.fail(Op::kCloseWritten, 1, kDosWriteFault);
  run(save_command, "prog", Enter, "j", Esc);
  EXPECT_EQ(messages(), (std::vector<std::string>{kExists, kWriteFailed}));
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
}

TEST_F(Save, EscAndAnEmptyNameWriteNothing) {
  p.CurrentFileName = "prog.brk";
  run(save_command, "x", Esc);
  EXPECT_EQ(p.CurrentFileName, "prog.brk") << "the name of the file last saved or loaded";
  // Eight Backspaces empty the field exactly when it again offers "prog.brk", so the "x" given up
  // with Esc was not kept.
  run(save_command, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace,
      Backspace, Enter);
  EXPECT_EQ(p.CurrentFileName, "prog.brk");
  EXPECT_TRUE(fs::is_empty(tree.path()));
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

// A save that fails leaves the name the text last had: the status line, the next Save and the
// listing's header go on naming the file that holds the text.
TEST_F(Save, AFailedSaveKeepsTheCurrentFileName) {
  p.CurrentFileName = "OLD.BRK";
  run(save_command, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace,
      "nope\\x", Enter, Esc, Esc);
  ASSERT_EQ(messages(), std::vector<std::string>{kCannotCreate});
  EXPECT_EQ(waits.back().field.substr(0, 6), "NOPE\\X") << "the failed name, to correct";
  EXPECT_EQ(p.CurrentFileName, "OLD.BRK");
  p.CurrentMenu = kFileMenu;
  clear_status(p);
  EXPECT_EQ(row_text(console, 4).substr(0, 9), "C:OLD.BRK");
  waits.clear();
  run(save_command, Esc);
  EXPECT_EQ(waits.front().field.substr(0, 7), "OLD.BRK") << "the next Save offers the old name";
}

// The link is an entry that is there, so the question comes; after yes the file is made where
// the link points.
TEST_F(Save, ALinkToAFileNotMadeYetMakesIt) {
  fs::create_directories(tree.path() / "REAL");
  // The target is relative to the link's own directory. REAL exists but the file in it does not,
  // so a check that follows the link would find nothing and ask no question.
  fs::create_symlink("REAL/PROG.BRK", tree.path() / "PROG.BRK");
  fill_text(2);
  run(save_command, "prog", Enter, "j");
  EXPECT_EQ(messages(), std::vector<std::string>{kExists});
  EXPECT_EQ(tree.bytes_of("REAL/PROG.BRK"), crlf_lines(2));
  // Renaming a finished file over PROG.BRK would put an ordinary file in the link's place.
  EXPECT_TRUE(fs::is_symlink(tree.path() / "PROG.BRK"));
  EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
}

// A pupil's own file in a shared directory the pupil may not write in is saved over in place.
TEST_F(Save, AWritableFileInADirectoryThatTakesNoNewFileIsSavedOver) {
  tree.put("RO/PROG.BRK", kOld);
  make_reachable(tree.path(), {tree.path() / "RO/PROG.BRK"});
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  // Directory permissions govern making and renaming entries, not writing into a file that is
  // already there, so only writing in place can work here.
  fs::permissions(tree.path() / "RO", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  fill_text(2);
  const bool saved = run_unprivileged([&] {
    run(save_command, "ro\\prog", Enter, "j");
    // The name and the messages change only in the child's copy of the program, so they are judged
    // there; the file on disk can be checked by the parent afterwards.
    return messages() == std::vector<std::string>{kExists} && p.CurrentFileName == "PROG.BRK";
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(tree.bytes_of("RO/PROG.BRK"), crlf_lines(2));
}

TEST_F(Save, TheScreenUnderTheDialogComesBack) {
  // Gives the box text to cover, so that rows it failed to restore would show up in the
  // comparison.
  fill_text(20);
  redraw_screen();
  const std::string before = region_text(console, 1, 5, 80, 22);
  tree.put("PROG.BRK", kOld);
  run(save_command, "prog", Enter, "j");
  EXPECT_EQ(region_text(console, 1, 5, 80, 22), before);
}

// Danish letters are typed into the name, upper-cased like a..z, and the host file has the
// name in UTF-8; Dir lists it and Load reads it back by a name typed in lower case.
TEST_F(Save, DanishNamesAreTypedUpperCasedAndGiveUtf8HostNames) {
  fill_text(2);
  run(save_command, "prøve", Enter);
  // PRØVE.BRK is now the name offered, but no Backspace is needed: typing replaces it.
  run(save_command, "æble.brk", Enter);
  EXPECT_EQ(tree.bytes_of("PRØVE.BRK"), crlf_lines(2));
  EXPECT_EQ(tree.bytes_of("ÆBLE.BRK"), crlf_lines(2));
  // The program holds the name in its own code page, where Æ is one byte, hence the _cp; the host
  // name checked above is UTF-8.
  EXPECT_EQ(p.CurrentFileName, "ÆBLE.BRK"_cp);
  EXPECT_TRUE(messages().empty());

  waits.clear();
  run(dir_command, Enter, Enter);
  ASSERT_FALSE(waits.empty());
  EXPECT_NE(waits.back().list.find("PRØVE.BRK"), std::string::npos) << waits.back().list;
  EXPECT_NE(waits.back().list.find("ÆBLE.BRK"), std::string::npos) << waits.back().list;

  // Emptied so that the lines checked below can only have come from the file. Lines count from 0,
  // so two lines give a last_line() of 1.
  p.text = SourceText{};
  run(load_command, "prøve", Enter);
  EXPECT_EQ(p.text.last_line(), 1);
  EXPECT_EQ(p.text.line_text(1).substr(0, 6), "HENT 1");
  EXPECT_EQ(p.CurrentFileName, "PRØVE.BRK"_cp);
  EXPECT_TRUE(messages().empty());

  // A host that cannot take the name: the box every refused name gives.
  files.fail(Op::kCreate, 1, kDosInvalidName);
  run(save_command, "søster", Enter, Esc, Esc);
  EXPECT_EQ(messages(), std::vector<std::string>{kCannotCreate});
  EXPECT_FALSE(fs::exists(tree.path() / "SØSTER.BRK"));
}

}  // namespace
}  // namespace breko::testing
