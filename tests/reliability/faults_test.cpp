// Faults of the disk, the directory tree and the printer met through the whole program, from
// the menus. Each shows the program's error box, loses nothing that was on disk or in the
// editor, and the program goes on: a Save afterwards writes the editor's text whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/editor_column.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "platform/memory/memory_frontend.h"
#include "reliability/program_invariants.h"
#include "reliability/source_file_bytes.h"
#include "support/failing_file_system.h"
#include "support/printer_double.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "support/temp_directory.h"
#include "support/text_helpers.h"
#include "support/unprivileged.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;
using Op = FailingFileSystem::Operation;

const std::string kProgOnDisk =
    source_file({"; PROG ON DISK", "      HENT A", "      UD A", "      STOP", "A = 1", "; END"});
constexpr std::string_view kEditorLines[] = {"; IN THE EDITOR", "      HENT X", "      UD X",
                                             "      STOP", "X = 42"};
const std::string kEditorText = source_file(
    {kEditorLines[0], kEditorLines[1], kEditorLines[2], kEditorLines[3], kEditorLines[4]});

// A message box as the program showed it while it waited.
struct Box {
  std::string message;  // its two message rows, "text2 | text3", or text2 alone
  bool error_colours = false;
  bool operator==(const Box&) const = default;
};


class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.path().empty());
    tree.put("PROG.BRK", kProgOnDisk);
    tree.put("KURSUS/OPGAVE.BRK", source_file({"      STOP"}));
    frontend.script(Space);
    start_up(p);
    // The pupil's unsaved program, which no fault may take away.
    for (int i = 0; i < static_cast<int>(std::size(kEditorLines)); ++i) {
      if (i > 0) p.text.insert_line(i);
      p.text.set_line_text(i, kEditorLines[static_cast<std::size_t>(i)]);
    }
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
    text_before = p.text;
    root = files.current_directory();
    frontend.on_wait = [this](const Console& c) {
      on_wait_hook(c);
      if (c.cell(7, 9).ch != 0xC9) return;  // "╔": a message box is up
      const std::string second = trimmed(row_text(c, 11, 8, 37));
      Box box{trimmed(row_text(c, 10, 8, 37)) + (second.empty() ? "" : " | " + second),
              c.cell(7, 9).attr == 0x74};
      if (boxes.empty() || !(boxes.back() == box)) boxes.push_back(box);
    };
  }

  // Runs the main loop on `keys` until they run out.
  template <typename... Keys>
  void type(const Keys&... keys) {
    frontend.script(keys...);
    EXPECT_THROW(main_loop(p), KeysExhausted);
    EXPECT_EQ(program_problem(p), "");
  }

  // Every file and directory below the tree, with what each file holds.
  std::map<std::string, std::string> disk() const {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(tree.path())) {
      const std::string name = fs::relative(e.path(), tree.path()).string();
      entries[name] = e.is_directory() ? "<directory>" : tree.bytes_of(name);
    }
    return entries;
  }

  void expect_error_box(const std::string& message) {
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), Box{message, true}), boxes.end())
        << "no error box \"" << message << "\"; boxes seen: " << boxes.size();
  }

  // The program still takes commands: back to the tree's root and a Save of the editor's
  // text under a new name, which must come out whole.
  void expect_program_going_on(const std::string& text_as_file = kEditorText) {
    boxes.clear();
    type("F", "C", root, Enter, "S", "NEXT", Enter);
    EXPECT_TRUE(boxes.empty()) << boxes.front().message;
    EXPECT_EQ(tree.bytes_of("NEXT.BRK"), text_as_file);
  }

  TempDirectory tree;
  HostFileSystem host_files{tree.path()};
  FailingFileSystem files{host_files};
  MemoryFrontend frontend;
  Console console{frontend};
  TestHost host{console};
  PrinterDouble printer;
  Program p{console, host, files, printer};

  SourceText text_before;
  std::string root;
  std::vector<Box> boxes;
  // Runs at every key wait before the boxes are looked at: a test changes the disk there.
  std::function<void(const Console&)> on_wait_hook = [](const Console&) {};
};

TEST_F(Faults, ADiskFailingWhileASaveWritesLeavesTheOldFile) {
  for (const Op failing : {Op::kWrite, Op::kCloseWritten}) {
    files.fail(failing, failing == Op::kWrite ? 3 : 1, kDosWriteFault);
    const auto before = disk();
    type("F", "S", "PROG", Enter, "j", Esc, Esc);
    expect_error_box("Fejl under skrivning på fil");
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(p.text, text_before);
  }
  expect_program_going_on();
}

TEST_F(Faults, ADiskFailingWhileLoadReadsKeepsTheEditorsText) {
  files.fail(Op::kRead, 3, kDosReadFault);
  const auto before = disk();
  type("F", "L", "PROG", Enter, "j", Esc);  // j: load over the unsaved text
  expect_error_box("Fejl under læsning | af fil");
  EXPECT_EQ(disk(), before);
  EXPECT_EQ(p.text, text_before) << "the editor's text was lost";
  EXPECT_EQ(p.CurrentFileName, "");
  expect_program_going_on();
}

TEST_F(Faults, ADiskFailingToOpenSearchOrChangeDirectoryShowsItsBox) {
  const auto before = disk();
  files.fail(Op::kOpen, 1, kDosGeneralFailure);
  type("F", "L", "PROG", Enter, Esc, Esc);
  expect_error_box("Fejl i filnavn | Tryk på ESC");
  files.fail(Op::kChangeDirectory, 1, kDosGeneralFailure);
  type("C", "KURSUS", Enter, Esc, Esc);
  expect_error_box("Kan ikke finde directory | Tryk på ESC");
  // A search that fails finds nothing; that box is no error of the pupil's.
  files.fail(Op::kFindFirst, 1, kDosGeneralFailure);
  type("D", Enter, Esc);
  EXPECT_EQ(boxes.back(), (Box{"Ingen filer | Tryk på ESC", false}));
  EXPECT_EQ(disk(), before);
  EXPECT_EQ(p.text, text_before);
  expect_program_going_on();
}

// A real read-only directory and file, met by a user whom permissions bind (root may write
// anywhere): the tree's root is that user's, KURSUS and its file are not and are read-only.
TEST_F(Faults, AReadOnlyDirectoryTakesNoFileAndLeavesTheOldOne) {
  const fs::path kursus = tree.path() / "KURSUS";
  make_reachable(tree.path(), {tree.path(), tree.path() / "PROG.BRK"});
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  fs::permissions(kursus / "OPGAVE.BRK",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(kursus, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const bool kept = run_unprivileged([&] {
    const auto before = disk();
    type("F", "S", "KURSUS\\NEW", Enter, Esc, Esc);
    expect_error_box("Fejl ved skrivning på fil");
    boxes.clear();
    type("S", "KURSUS\\OPGAVE", Enter, "j", Esc, Esc);
    expect_error_box("Fejl ved skrivning på fil");
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(p.text, text_before);
    // Reading still works there (j: over the editor's unsaved text).
    type("L", "KURSUS\\OPGAVE", Enter, "j");
    expect_program_going_on(source_file({"      STOP"}));
    return !::testing::Test::HasFailure();
  });
  EXPECT_TRUE(kept);
  EXPECT_EQ(tree.bytes_of("KURSUS/OPGAVE.BRK"), source_file({"      STOP"}));
  EXPECT_FALSE(fs::exists(kursus / "NEW.BRK"));
}

TEST_F(Faults, AVanishedCurrentDirectoryGivesBoxesUntilThePupilLeavesIt) {
  type("F", "C", "KURSUS", Enter);
  ASSERT_EQ(p.CurrentDirectory, root + "\\KURSUS");
  fs::remove_all(tree.path() / "KURSUS");
  const auto before = disk();
  type("L", "OPGAVE", Enter, Esc, Esc);
  expect_error_box("Katalogsti findes ikke | Tryk på ESC");
  type("S", "NEW", Enter, Esc, Esc);
  expect_error_box("Fejl ved skrivning på fil");
  type("D", Enter, Esc);
  EXPECT_EQ(boxes.back(), (Box{"Ingen filer | Tryk på ESC", false}));
  EXPECT_EQ(disk(), before);
  EXPECT_EQ(p.text, text_before);
  expect_program_going_on();
}

TEST_F(Faults, AFileReplacedOrRemovedBetweenListingAndLoading) {
  struct Case {
    const char* change;
    std::function<void()> make;
    std::string message;
    std::string now_on_disk;
  };
  const fs::path prog = tree.path() / "PROG.BRK";
  const Case cases[] = {
      {"replaced by a directory",
       [&] {
         fs::remove(prog);
         fs::create_directory(prog);
       },
       "Fejl i filnavn | Tryk på ESC", "<directory>"},
      {"removed", [&] { fs::remove(prog); }, "Fil findes ikke | Tryk på ESC", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(prog);
    tree.put("PROG.BRK", kProgOnDisk);
    boxes.clear();
    bool changed = false;
    // The list box shows the file; before the pupil picks it, it changes.
    on_wait_hook = [&](const Console& screen) {
      if (!changed && row_text(screen, 9).find("PROG.BRK") != std::string::npos) {
        c.make();
        changed = true;
      }
    };
    type("F", "L", Enter, Enter, Esc, Esc, Esc);
    ASSERT_TRUE(changed) << c.change;
    expect_error_box(c.message);
    const auto on_disk = disk();
    EXPECT_EQ(on_disk.contains("PROG.BRK") ? on_disk.at("PROG.BRK") : "", c.now_on_disk);
    EXPECT_EQ(p.text, text_before) << c.change;
  }
  on_wait_hook = [](const Console&) {};
  expect_program_going_on();
}

TEST_F(Faults, AFileReplacedByADirectoryWhileSaveAsksToOverwrite) {
  bool replaced = false;
  on_wait_hook = [&](const Console& screen) {
    if (!replaced && row_text(screen, 10).find("Filen eksisterer allerede") != std::string::npos) {
      fs::remove(tree.path() / "PROG.BRK");
      fs::create_directory(tree.path() / "PROG.BRK");
      tree.put("PROG.BRK/INSIDE.BRK", kProgOnDisk);
      replaced = true;
    }
  };
  type("F", "S", "PROG", Enter, "j", Esc, Esc);
  ASSERT_TRUE(replaced);
  expect_error_box("Fejl ved skrivning på fil");
  EXPECT_EQ(disk().at("PROG.BRK"), "<directory>");
  EXPECT_EQ(tree.bytes_of("PROG.BRK/INSIDE.BRK"), kProgOnDisk);
  EXPECT_EQ(p.text, text_before);
  expect_program_going_on();
}

TEST_F(Faults, APrinterThatDiesMidListingPrintsNothingUntilItComesBack) {
  // The server goes away at the fourth source line and stays away.
  for (int send = 10; send <= 40; ++send) printer.failing_sends.insert(send);
  // Keys for the box only: between lines the listing looks for keys and would take them.
  type("P", after_polls(1000), "G", after_polls(1000), "G", after_polls(1000), "A");
  EXPECT_EQ(boxes, (std::vector<Box>{{"Printer ikke klar | G)entag  eller  A)fbryd", true}}));
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_EQ(printer.sends, 12) << "the failed line was sent three times, then nothing more";
  EXPECT_EQ(printer.cancels, 1);
  EXPECT_EQ(p.text, text_before);

  // Back again: the next Print hands over the whole listing once.
  printer.failing_sends.clear();
  boxes.clear();
  type("P");
  ASSERT_EQ(printer.printed.size(), 1u);
  for (int i = 0; i <= p.text.last_line(); ++i)
    EXPECT_NE(printer.printed[0].find("      " + std::string(p.text.line_text(i)) + "\r\n"),
              std::string::npos);
  EXPECT_EQ(p.text, text_before);
  expect_program_going_on();
}

TEST_F(Faults, APrinterThatDiesAtTheReleaseHandsOverTheListingOnceWhenBack) {
  printer.finish_failures = 2;
  type("P", after_polls(1000), "G", after_polls(1000), "G");
  EXPECT_EQ(printer.finishes, 3);
  expect_error_box("Printer ikke klar | G)entag  eller  A)fbryd");
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].find("; IN THE EDITOR"),
            printer.printed[0].rfind("; IN THE EDITOR"));
  EXPECT_EQ(p.text, text_before);
  expect_program_going_on();
}

}  // namespace
}  // namespace breko::testing
