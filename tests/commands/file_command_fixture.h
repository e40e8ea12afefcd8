// A Program on the memory console whose files are real: a HostFileSystem on a fresh temporary
// directory, behind a FailingFileSystem that a test can tell to fail. The program has started
// and stands in the FILE menu; what the screen showed at each key wait is recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "screen/program.h"
#include "platform/memory/memory_frontend.h"
#include "support/failing_file_system.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"

namespace breko::testing {

// The screen at one key wait, by the areas the file commands draw on.
struct WaitShot {
  std::string status;  // row 4
  std::string field;   // the input field, columns 6..40 of row 6
  std::string box;     // the message box, columns 6..39 of rows 9..12
  std::string list;    // the list box, columns 1..44 of rows 7..21
  std::string help;    // row 24
  Cell box_corner;     // where the message box's frame starts, (7, 9)
  bool message_box() const;
  // The two message rows of the box (UTF-8), each without its frame and surrounding blanks,
  // joined with " | " when the second is not empty.
  std::string message() const;
};

class FileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs the command on `keys`, which it must use up.
  template <typename... Keys>
  void run(void (&command)(Program&), const Keys&... keys) {
    frontend.script(keys...);
    command(p);
    EXPECT_EQ(frontend.keys_left(), 0u);
  }
  // The waits that showed a message box, each box once however many keys it read.
  std::vector<WaitShot> box_waits() const;
  // Their messages, in order.
  std::vector<std::string> messages() const;
  // The CP865 text of `relative` below the tree as an absolute DOS path.
  std::string dos(const std::string& relative = {}) const;
  // Fills the source text with `lines` recognisable lines, a text a file holds.
  void fill_text(int lines);
  // Draws the whole main screen with the editor lines, as the FILE menu shows it.
  void redraw_screen();

  TempDirectory tree;
  MemoryFrontend frontend;
  Console console{frontend};
  TestHost host{console};
  HostFileSystem host_files{tree.path()};
  FailingFileSystem files{host_files};
  PrinterDouble printer;
  Program p{console, host, files, printer};
  std::vector<WaitShot> waits;
};

}  // namespace breko::testing
