// The instruction help box and the file commands: F1 works in every menu, but the file dialogs
// and the list box cover the box and their closers do not draw it again.
#include <gtest/gtest.h>

#include "platform/cp865.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

using InstructionHelpAndFiles = ProgramTest;

TEST_F(InstructionHelpAndFiles, AFileCommandTakesAwayTheBoxThatF1OpenedInTheFileMenu) {
  start();
  for (const char* command : {"L", "S", "D", "C"}) {
    frontend.script("F", F1, command, Esc, Esc);
    run_main_loop();
    EXPECT_FALSE(p.InstructionHelpShown) << command;
    EXPECT_EQ(row_text(console, 8, 3, 21), std::string(19, ' ')) << command;
  }
  // The next F1 shows the box at once.
  frontend.script(F1);
  run_main_loop();
  EXPECT_TRUE(p.InstructionHelpShown);
  EXPECT_EQ(row_text(console, 6, 3, 21), "┌──Instruktioner──┐");
}

}  // namespace
}  // namespace breko::testing
