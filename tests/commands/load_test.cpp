/*
 * Runs the Load command on real files, with keys scripted for its name field, list box and message
 * boxes, and checks the text, file name, directory and menu it leaves. A successful load ends in
 * the main menu with the new text; giving up stays in the FILE menu with the old one. Tests count
 * key waits to find a given screen, so the number of keys in a script matters. A text that differs
 * from SavedText brings up a question before it is replaced, which is why the fixture's text
 * starts out as saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_command_fixture.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/screen_assert.h"
#include "support/text_helpers.h"

namespace breko::testing {
namespace {

using namespace breko::literals;
using Op = FailingFileSystem::Operation;
namespace fs = std::filesystem;

// Counts from 0 and ends each line with CR LF: numbered(2) gives "L0" and "L1", so `count` lines
// end at index count - 1.
std::string numbered(int count, std::string_view prefix = "L") {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += std::string(prefix) + std::to_string(i) + "\r\n";
  return bytes;
}

// Repeats whole strings, so a letter of two bytes in UTF-8 such as "æ" comes out `times` times as
// a letter.
std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Starts each test with three lines that count as saved, so a load asks nothing unless the test
// changes the text first.
class Load : public FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    fill_text(3);
    old_text = p.text;
  }
  // What the list box showed at the last wait on it.
  std::string last_list() const {
    // Goes backwards because the name field may be asked again after the list has closed. The
    // box's corner may stand in column 1 or 2; if no wait showed a list the result is empty.
    for (auto it = waits.rbegin(); it != waits.rend(); ++it)
      if (it->list.find("┌") == 0 || it->list.find(" ┌") == 0) return it->list;
    return {};
  }
  // The text before any command, for tests where Load must leave it alone.
  SourceText old_text;
};

TEST_F(Load, ATypedNameOpensThatFileAndReturnsToTheMainMenu) {
  tree.put("PROG.BRK", "START: HENT X\r\nSTOP\r\n");
  // Text, stop mark and line map are all given something of the old program, so the test can see
  // that loading clears each of them.
  p.text.set_line_text(0, "SOMETHING ELSE");
  p.text.set_mark(0, true);
  p.assembly.lines.cells[0] = {0, false};
  p.SavedText = p.text;
  run(load_command, "prog", Enter);
  EXPECT_FALSE(p.text.any_marked()) << "the stop marks went with the old text";
  EXPECT_EQ(p.assembly.lines, LineMap{}) << "no line of this text filled memory";
  EXPECT_EQ(p.text.last_line(), 1);
  EXPECT_EQ(p.text.line_text(0), padded("START: HENT X"));
  EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(row_text(console, 6, 1, 23), "START: HENT X          ") << "the editor shows it";
  EXPECT_EQ(row_text(console, 4), std::string(80, ' ')) << "no FILE status line any more";
  EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
  // The first wait, before anything is typed: the field offers the mask.
  EXPECT_EQ(waits.front().field.substr(0, 5), "*.BRK");
}

TEST_F(Load, AWildCardListsTheMatchesAndTheParentToChooseFrom) {
  tree.put("A.BRK", "AAA\r\n");
  tree.put("B.BRK", "BBB\r\n");
  tree.put("C.TXT", "CCC\r\n");
  fs::create_directories(tree.path() / "KURSUS");
  // The first Enter accepts the offered *.BRK, Right goes from A.BRK to B.BRK, and the second
  // Enter opens it.
  run(load_command, Enter, Right, Enter);
  const std::string list = last_list();
  // Names stand right-aligned in fields of 12 with a blank between them, and the parent comes
  // last.
  EXPECT_NE(list.find("       A.BRK        B.BRK          ..\\"), std::string::npos) << list;
  EXPECT_EQ(list.find("C.TXT"), std::string::npos);
  // A directory has to match the mask like a file, and KURSUS has no .BRK.
  EXPECT_EQ(list.find("KURSUS"), std::string::npos);
  EXPECT_NE(list.find(" *.BRK "), std::string::npos) << "the mask is the title";
  EXPECT_EQ(p.text.line_text(0), padded("BBB"));
  EXPECT_EQ(p.CurrentFileName, "B.BRK");
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
}

TEST_F(Load, TheSelectedEntryIsHighlighted) {
  tree.put("A.BRK", "");
  tree.put("B.BRK", "");
  std::vector<std::pair<Cell, Cell>> cells;  // the ends of the first two fields at each wait
  // Replaces the fixture's recorder, so `waits` stays empty in this test. The two columns are 13
  // apart, one field and its blank.
  frontend.on_wait = [&](const Console& c) { cells.emplace_back(c.cell(15, 9), c.cell(28, 9)); };
  // Gives four waits: the field, the list, the list after Right, and the field again after the
  // first Esc. The list is therefore in cells[1] and cells[2].
  run(load_command, Enter, Right, Esc, Esc);
  // The selected entry white on black (0x0F), the others black on grey (0x70).
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1].first.attr, 0x0F) << "the first entry at first";
  EXPECT_EQ(cells[1].second.attr, 0x70);
  EXPECT_EQ(cells[2].first.attr, 0x70) << "after Right";
  EXPECT_EQ(cells[2].second.attr, 0x0F);
  EXPECT_EQ(p.text, old_text);
}

TEST_F(Load, AHostNameLongerThanAFieldIsShownShortAndOpensWhole) {
  tree.put("Et langt programnavn.BRK", "LONG\r\n");
  fs::create_directories(tree.path() / "Mange gamle programmer.BRK");
  run(load_command, Enter, Enter);
  const std::string list = last_list();
  // A shortened name ends in "~" and still fills 12 places; a directory gives one of them to its
  // backslash.
  EXPECT_NE(list.find("Et langt pr~ Mange gaml~\\"), std::string::npos) << list;
  EXPECT_EQ(p.text.line_text(0), padded("LONG"));
  EXPECT_EQ(p.CurrentMenu, kMainMenu);

  // The second entry is a directory; its whole name is the one changed into.
  p.CurrentMenu = kFileMenu;
  // Choosing a directory does not end the command: the name is asked for again, and the Esc
  // answers that.
  run(load_command, Enter, Right, Enter, Esc);
  EXPECT_EQ(p.CurrentDirectory, dos("Mange gamle programmer.BRK"));
}

TEST_F(Load, IntoASubdirectoryFromTheListAndBackWithTheParentEntry) {
  tree.put("A.BRK", "");
  tree.put("Kursus/X.BRK", "XXX\r\n");
  // *.* lists KURSUS\ after A.BRK; choosing it changes into it and asks again with *.BRK.
  run(load_command, "*.*", Enter, Right, Enter, Enter, Right, Enter, Esc);
  EXPECT_EQ(p.CurrentDirectory, dos());
  // The program keeps its own copy of the directory, which has to agree with the file system's.
  EXPECT_EQ(files.current_directory(), dos());
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(p.text, old_text);
  EXPECT_EQ(p.CurrentMenu, kFileMenu);
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

TEST_F(Load, ADirectoryNameTypedChangesIntoItAndTheDialogStartsAgain) {
  tree.put("Kursus/X.BRK", "XXX\r\n");
  run(load_command, "kursus\\", Enter, Enter, Enter);
  EXPECT_EQ(p.CurrentDirectory, dos("Kursus"));
  // Seven characters and Enter use up waits 0 to 7, so wait 8 is the first one after the change of
  // directory. The mask is offered again, not the typed name.
  EXPECT_EQ(waits.at(8).field.substr(0, 5), "*.BRK");
  EXPECT_EQ(p.text.line_text(0), padded("XXX"));
  EXPECT_EQ(p.CurrentFileName, "X.BRK");
}

// Shows what a bare drive, a bare backslash and both together do to the current directory, each
// time with Esc leaving the dialog that comes back.
TEST_F(Load, DriveAndRootForms) {
  fs::create_directories(tree.path() / "SUB");
  ASSERT_EQ(files.change_directory(dos("SUB")), kDosOk);
  // The change was made behind the program's back, so its copy has to be brought into line.
  p.CurrentDirectory = files.current_directory();
  // C: keeps the drive's current directory; \ goes to the root; so does C:\.
  run(load_command, "c:", Enter, Esc);
  EXPECT_EQ(p.CurrentDirectory, dos("SUB"));
  run(load_command, "\\", Enter, Esc);
  EXPECT_EQ(p.CurrentDirectory, "C:\\");
  // Goes back below the root, so that the last form has somewhere to come from.
  ASSERT_EQ(files.change_directory(dos("SUB")), kDosOk);
  run(load_command, "c:\\", Enter, Esc);
  EXPECT_EQ(p.CurrentDirectory, "C:\\");
  EXPECT_TRUE(messages().empty());
}

// A file opened as .BRC leaves a name without extension, and Save then adds .BRK to it.
TEST_F(Load, TheSecondExtensionIsNotRemembered) {
  // Written at the full 22 characters, so the saved file can be compared with the same string.
  tree.put("X.BRC", padded("XXX") + "\r\n");
  run(load_command, "x.brc", Enter);
  EXPECT_EQ(p.CurrentFileName, "X");
  // So the next Save writes X.BRK.
  p.CurrentMenu = kFileMenu;
  run(save_command, Enter);
  EXPECT_EQ(tree.bytes_of("X.BRK"), padded("XXX") + "\r\n");
}

// Reported for characters that have no place in the code page.
const std::string kUnknown = "Nogle tegn i filen findes | ikke i BREKO: vist som ?";

// Cut files still count as loaded: each message is shown in turn, and then the command ends in the
// main menu.
TEST_F(Load, TooLongFilesAndLinesAreLoadedCutWithTheirMessages) {
  struct Case {
    std::string bytes;
    std::vector<std::string> messages;
    int last_line;
  };
  const std::string long_line = std::string(23, 'x') + "\r\n";
  // Lines count from 0, so 201 lines end at index 200 and just fit, while the 202nd is dropped
  // with a message. In the same way 22 characters fit and 23 do not. Files with several troubles
  // pin the order of the messages: too many lines, long lines, unknown characters.
  const Case cases[] = {
      {numbered(201), {}, 200},
      {numbered(202), {"Filen er for lang. Alt | efter linie 200 ignoreret."}, 200},
      {std::string(22, 'x') + "\r\n", {}, 0},
      {long_line, {"Lange linier i filen er | ikke fuldt indlæst"}, 0},
      {long_line + numbered(300),
       {"Filen er for lang. Alt | efter linie 200 ignoreret.",
        "Lange linier i filen er | ikke fuldt indlæst"},
       200},
      // UTF-8: characters the code page lacks become "?", reported once after the others.
      {"; 5 € ≠ 5 kr\n; ✓\n", {kUnknown}, 1},
      {repeated("æ", 23) + "\r\n€\r\n" + numbered(300),
       {"Filen er for lang. Alt | efter linie 200 ignoreret.",
        "Lange linier i filen er | ikke fuldt indlæst", kUnknown},
       200},
      {"", {}, 0},
  };
  for (const auto& c : cases) {
    tree.put("PROG.BRK", c.bytes);
    waits.clear();
    p.CurrentMenu = kFileMenu;
    frontend.script("prog", Enter);
    // One Esc for each expected box. A box too many or too few upsets the key count as well as the
    // list of messages.
    for (std::size_t i = 0; i < c.messages.size(); ++i) frontend.script(Esc);
    load_command(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
    EXPECT_EQ(messages(), c.messages) << c.bytes.size();
    // Red on grey, where questions and "Ingen filer" use 0x70.
    for (const WaitShot& w : box_waits()) EXPECT_EQ(w.box_corner.attr, 0x74);
    EXPECT_EQ(p.text.last_line(), c.last_line) << c.bytes.size();
    EXPECT_EQ(p.CurrentMenu, kMainMenu) << "loaded in spite of the messages";
    EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
  }
  // Looks at what the last case of the table left behind, so the empty file has to stay last.
  EXPECT_EQ(p.text.line_text(0), std::string(22, ' ')) << "an empty file is one blank line";
}

// A name that cannot be opened is not lost: after the message it stands in the field again, in
// capitals, to be corrected.
TEST_F(Load, OpenErrorsShowTheirBoxAndAskAgainWithTheText) {
  fs::create_directories(tree.path() / "DIR.BRK");
  struct Case {
    const char* typed;
    const char* message;
    const char* field;
  };
  const Case cases[] = {
      {"nope", "Fil findes ikke | Tryk på ESC", "NOPE"},
      {"nodir\\x", "Katalogsti findes ikke | Tryk på ESC", "NODIR\\X"},
      {"dir", "Fejl i filnavn | Tryk på ESC", "DIR"},  // DIR.BRK is a directory, not a file
  };
  for (const auto& c : cases) {
    waits.clear();
    // The first Esc closes the message box and the second leaves the dialog.
    run(load_command, c.typed, Enter, Esc, Esc);
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(box_waits().front().box_corner.attr, 0x74);
    // Compares just as many bytes as the expected name has, since blanks follow it in the field.
    EXPECT_EQ(waits.back().field.substr(0, std::string_view(c.field).size()), c.field);
    EXPECT_EQ(waits.back().help.substr(0, 14), "ESC: exit Load");
  }
  EXPECT_EQ(p.text, old_text);
  EXPECT_EQ(p.CurrentMenu, kFileMenu);
}

// Error codes without a message of their own are reported as a fault in the name.
TEST_F(Load, AnyOtherOpenErrorIsAnErrorInTheName) {
  tree.put("A.BRK", "AAA\r\n");
  // A.BRK exists, so the error can come from nowhere but the failure set here.
  files.fail(Op::kOpen, 1, kDosTooManyOpenFiles);
  run(load_command, "a", Enter, Esc, Esc);
  EXPECT_EQ(messages(), std::vector<std::string>{"Fejl i filnavn | Tryk på ESC"});
  EXPECT_EQ(waits.back().field.substr(0, 1), "A");

  // Chosen from the list, the list box goes as well before the name is asked again.
  waits.clear();
  files.fail(Op::kOpen, 1, kDosAccessDenied);
  // Enter accepts the mask, Enter chooses A.BRK, then one Esc closes the message and another
  // leaves the dialog.
  run(load_command, Enter, Enter, Esc, Esc);
  EXPECT_EQ(messages(), std::vector<std::string>{"Fejl i filnavn | Tryk på ESC"});
  // The edge of 40 dashes is longer than the message box is wide (columns 6 to 39), so finding it
  // means that the list box is showing.
  std::string list_bottom = "└";
  for (int i = 0; i < 40; ++i) list_bottom += "─";
  EXPECT_EQ(waits.back().list.find(list_bottom), std::string::npos) << waits.back().list;
  // waits[0] is the name field and waits[1] the open list, which shows that the search string does
  // fit the box.
  EXPECT_NE(waits[1].list.find(list_bottom), std::string::npos) << "the list was there";
  EXPECT_EQ(waits.back().field.substr(0, 5), "*.BRK");
  EXPECT_EQ(p.text, old_text);
}

// The fresh directory holds no files but has a parent, so the list opens with that one entry and
// no message appears.
TEST_F(Load, NoMatchBelowARootListsOnlyTheParent) {
  run(load_command, Enter, Esc, Esc);
  EXPECT_TRUE(messages().empty());
  EXPECT_NE(waits.at(1).list.find("│          ..\\"), std::string::npos) << waits.at(1).list;
}

TEST_F(Load, NoMatchAtARootShowsTheEmptyBoxAndAsksAgainWithTheMask) {
  // At the root there is no parent to list, so a mask without matches leaves nothing to choose
  // from. This is the host's real root, and the test holds as long as no file there ends in .q7z.
  ASSERT_EQ(files.change_directory("C:\\"), kDosOk);
  p.CurrentDirectory = files.current_directory();
  run(load_command, "*.q7z", Enter, Esc, Esc);
  ASSERT_EQ(messages(), std::vector<std::string>{"Ingen filer | Tryk på ESC"});
  EXPECT_EQ(box_waits().front().box_corner.attr, 0x70) << "DialogColours";
  EXPECT_EQ(waits.back().field.substr(0, 5), "*.Q7Z");
}

TEST_F(Load, ChoosingNothingLeavesTheTextAndTheDialogOpen) {
  tree.put("A.BRK", "AAA\r\n");
  // Enter opens the list, the first Esc closes it without a choice, and the second leaves the
  // field that came back.
  run(load_command, Enter, Esc, Esc);
  EXPECT_EQ(p.text, old_text);
  EXPECT_EQ(waits.back().field.substr(0, 5), "*.BRK");
}

TEST_F(Load, EscOrAnEmptyNameEndsWithoutTouchingTheText) {
  tree.put("PROG.BRK", "NEW\r\n");
  run(load_command, "prog", Esc);
  // Five Backspaces remove the five characters of "*.BRK", so Enter is pressed on an empty field.
  run(load_command, Backspace, Backspace, Backspace, Backspace, Backspace, Enter);
  EXPECT_EQ(p.text, old_text);
  EXPECT_EQ(p.CurrentMenu, kFileMenu);
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

// By the time a read fails the file has been opened and the question answered, and still neither
// the text nor the name may change.
TEST_F(Load, AReadErrorKeepsTheEditorsTextAndTheOldName) {
  tree.put("PROG.BRK", numbered(10));
  p.CurrentFileName = "OLD.BRK";
  // Makes the text differ from SavedText, which brings up the question before the file is read.
  p.text.set_line_text(0, "MIT PROGRAM");
  const SourceText before = p.text;
  files.fail(Op::kRead, 4, kDosReadFault);
  // "j" agrees to the loss and Esc closes the error box. No further Esc is scripted, because a
  // read error ends the command, unlike an open error, which goes back to the field.
  run(load_command, "prog", Enter, "j", Esc);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Teksten er ikke gemt. | Hent alligevel? (j/n)",
                                                  "Fejl under læsning | af fil"}));
  EXPECT_EQ(p.text, before) << "a half-read file does not replace the program";
  EXPECT_EQ(p.CurrentFileName, "OLD.BRK");
  EXPECT_EQ(p.CurrentMenu, kFileMenu);
  EXPECT_EQ(row_text(console, 24).substr(0, 24), "ESC: retur til hovedmenu");
}

// Every way back to the dialog leaves the editor column whole beside it: the list box's
// closer clears row 6, which the dialog covers only from column 3.
TEST_F(Load, TheDialogAskingAgainLeavesTheEditorsFirstColumnsDrawn) {
  tree.put("A.BRK", "AAA\r\n");
  fs::create_directories(tree.path() / "SUB");
  // Puts the editor's lines on the screen, as the last check looks for the start of "HENT 0"
  // there.
  redraw_screen();
  struct Case {
    const char* name;
    // Scripts the keys up to the point where the name is asked for again; the Esc that leaves the
    // dialog is added in the loop.
    std::function<void()> keys;
  };
  const Case cases[] = {
      {"file not found", [&] { frontend.script("nope", Enter, Esc); }},
      {"path not found", [&] { frontend.script("nodir\\x", Enter, Esc); }},
      {"no such directory", [&] { frontend.script("nodir\\", Enter, Esc); }},
      {"into a directory", [&] { frontend.script("sub\\", Enter); }},
      {"nothing chosen", [&] { frontend.script(Enter, Esc); }},
      {"an open error from the list", [&] {
         // Set when this case runs, not when the table is built, so the opens of earlier cases
         // cannot use the failure up.
         files.fail(Op::kOpen, 1, kDosAccessDenied);
         frontend.script(Enter, Enter, Esc);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case changes into SUB, so each one is put back in the tree, where its names mean
    // what they should.
    ASSERT_EQ(files.change_directory(dos()), kDosOk);
    p.CurrentDirectory = files.current_directory();
    std::string beside_dialog;
    // Overwritten at each wait, which leaves the value from the last one, when the field is
    // waiting for the final Esc.
    frontend.on_wait = [&](const Console& con) { beside_dialog = row_text(con, 6, 1, 2); };
    c.keys();
    frontend.script(Esc);
    load_command(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
    EXPECT_EQ(beside_dialog, "HE") << "the start of \"HENT 0\" at the last wait in the dialog";
  }
}

const std::string kUnsaved = "Teksten er ikke gemt. | Hent alligevel? (j/n)";

// A text no file holds is replaced only after the pupil says so; n or ESC go back to the field
// with the text untouched, whether the name was typed or chosen from the list.
TEST_F(Load, AskBeforeATextNoFileHoldsIsReplaced) {
  tree.put("PROG.BRK", "STOP\r\n");
  // Changed after the fixture stored SavedText, so no file holds this text.
  p.text.set_line_text(1, "MIT PROGRAM");
  const SourceText mine = p.text;
  redraw_screen();
  // Rows 5 to 22 hold the editor's lines and the boxes, so an equal region afterwards means that
  // nothing was left on top of the text.
  const std::string screen_before = region_text(console, 1, 5, 80, 22);
  // Checks one refused load and then empties `waits`, so the next run's messages are counted by
  // themselves. A failed ASSERT in here leaves the lambda, not the whole test.
  const auto expect_back_in_the_field = [&](const char* field) {
    EXPECT_EQ(frontend.keys_left(), 0u);
    ASSERT_EQ(messages(), std::vector<std::string>{kUnsaved});
    EXPECT_EQ(box_waits().front().box_corner.attr, 0x70) << "DialogColours";
    EXPECT_TRUE(same_lines(p.text, mine));
    EXPECT_EQ(p.CurrentFileName, "");
    EXPECT_EQ(p.CurrentMenu, kFileMenu);
    EXPECT_FALSE(waits.back().message_box());
    EXPECT_EQ(waits.back().field.substr(0, 5), field) << "offered again";
    EXPECT_EQ(region_text(console, 1, 5, 80, 22), screen_before) << "every box closed";
    waits.clear();
  };
  // "x" and Down are no answers: the box beeps and keeps waiting. "n" goes back to the field, and
  // Esc leaves it.
  run(load_command, "prog", Enter, "x", Down, "n", Esc);
  expect_back_in_the_field("PROG ");
  EXPECT_EQ(frontend.bells(), 3) << "the box's own bell, then x and Down";
  // The first Esc answers the question like "n", the second leaves the field.
  run(load_command, "prog", Enter, Esc, Esc);
  expect_back_in_the_field("PROG ");
  // The mask was accepted and the file picked from the list, so the mask comes back and not the
  // chosen name.
  run(load_command, Enter, Enter, "N", Esc);  // PROG.BRK chosen from the list
  expect_back_in_the_field("*.BRK");

  waits.clear();
  // No Esc follows, since "j" lets the load go through and the command ends.
  run(load_command, "prog", Enter, "j");
  EXPECT_EQ(messages(), std::vector<std::string>{kUnsaved});
  EXPECT_EQ(p.text.line_text(0), padded("STOP"));
  EXPECT_EQ(p.CurrentFileName, "PROG.BRK");
  // What was loaded is what a file holds: the next Load asks nothing.
  waits.clear();
  // Loading has to renew SavedText too, or this second load would ask about the text just read.
  run(load_command, "prog", Enter);
  EXPECT_TRUE(messages().empty());
}

// No question where nothing would be lost: a text as it was loaded (a character typed and
// taken away again is no change), or a blank one.
TEST_F(Load, NoQuestionForATextAFileHoldsOrABlankOne) {
  tree.put("PROG.BRK", "STOP\r\n");
  p.text.set_line_text(0, "CHANGED");
  // Back to what fill_text wrote. What counts is the contents compared with the saved text, not
  // whether a line was ever touched.
  p.text.set_line_text(0, "HENT 0");
  run(load_command, "prog", Enter);
  EXPECT_TRUE(messages().empty());
  // SavedText still holds the loaded STOP, so the text does differ from it; the question is left
  // out because the text is blank.
  clear_text(p.text, p.view);
  p.text.insert_line(0);
  run(load_command, "prog", Enter);
  EXPECT_TRUE(messages().empty()) << "two blank lines hold nothing";
}

// Goes through the menu bar instead of calling the command, which shows that the main loop follows
// the change of menu made by Load.
TEST_F(Load, FromTheMenuBarLoadLeavesTheFileMenu) {
  tree.put("PROG.BRK", "STOP\r\n");
  p.CurrentMenu = kMainMenu;
  frontend.script("F", "L", "prog", Enter);
  // The loop goes on asking for keys after the load, so running out of script is what ends it
  // here.
  EXPECT_THROW(main_loop(p), KeysExhausted);
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_EQ(row_text(console, 3).substr(0, 4), "Edit");
  EXPECT_EQ(p.text.line_text(0), padded("STOP"));
}

// A teacher's exercise from a modern editor, UTF-8 with LF: the editor shows its letters, and
// Save writes it back as it came, edited or not, under its own name or another.
TEST_F(Load, AUtf8FileShowsItsLettersAndIsSavedBackInUtf8WithItsLineEnds) {
  std::string bytes;
  for (const std::string_view line :
       {"; Øvelse 1", "løkke: IND æble", "       UD ÆBLE", "       HOP LØKKE", "Æble = 0"}) {
    const std::string text = cp865::from_utf8(line);
    // Padding is done in CP865, where a letter is one byte. Done on the UTF-8 bytes, a line with
    // "Ø" would come out too short. LF alone ends each line, so a save with CR LF would show.
    bytes += cp865::to_utf8(padded(text)) + "\n";
  }
  tree.put("ØVELSE.BRK", bytes);
  run(load_command, "øvelse", Enter);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(p.CurrentFileName, "ØVELSE.BRK"_cp);
  EXPECT_EQ(row_text(console, 6, 1, 22), "; Øvelse 1            ");
  EXPECT_EQ(row_text(console, 7, 1, 22), "løkke: IND æble       ");

  p.CurrentMenu = kFileMenu;
  // Here the file exists already and "j" lets Save write over it; the copy to KOPI.BRK below needs
  // no answer.
  run(save_command, Enter, "j");
  EXPECT_EQ(tree.bytes_of("ØVELSE.BRK"), bytes) << "unchanged, the same bytes";

  p.text.set_line_text(0, "; Øvelse 2 §"_cp);
  run(save_command, "kopi", Enter);
  std::string edited = bytes;
  // Replaces the first line up to its LF, which stays. The 12 characters are followed by 10 blanks
  // to make 22, and the other lines must come back unchanged.
  edited.replace(0, edited.find('\n'), "; Øvelse 2 §          ");
  EXPECT_EQ(tree.bytes_of("KOPI.BRK"), edited);
}

}  // namespace
}  // namespace breko::testing
