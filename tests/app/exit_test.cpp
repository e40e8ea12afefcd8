#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class Exit : public ProgramTest {
 protected:
  void SetUp() override { start(); }
};

TEST_F(Exit, AsksInItsBoxAndNoReturnsWithAfslutHighlighted) {
  std::string question;
  frontend.on_wait = [&](const Console& c) {
    const std::string box = region_text(c, 6, 9, 39, 12);
    if (question.empty() && box.find("BREKO?") != std::string::npos) question = box;
  };
  const Screen before = console.screen();
  frontend.script(Esc, Up, "x", "n");
  run_main_loop();
  EXPECT_EQ(question,
            " ╔══════════════════════════════╗ \n"
            " ║     Ønsker du at afslutte    ║ \n"
            " ║         BREKO? (j/n)         ║ \n"
            " ╚══════════════════════════════╝ ");
  EXPECT_EQ(frontend.bells(), 3) << "the box beeps; the arrow and the x beep";
  EXPECT_EQ(p.current_menu().current, 8);
  EXPECT_EQ(console.cell(75, 3).attr, 0x70);
  EXPECT_EQ(row_text(console, 1, 35, 45), " HOVEDMENU ");
  // The box is gone: the screen is the main screen again, but for the highlight on row 3.
  for (int row = 5; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(console.cell(col, row), before.at(col - 1, row - 1)) << col << "," << row;
  EXPECT_TRUE(files.changes.empty());
}

TEST_F(Exit, YesRestoresTheStartDirectoryGlyphsAndEndsWithZero) {
  files.directory = "C:\\ELSEWHERE";
  frontend.script("a", "j");
  host.loaded.clear();
  EXPECT_EQ(run_until_end(), 0);
  EXPECT_EQ(files.changes, std::vector<std::string>{"C:\\HOME\\PUPIL"});
  EXPECT_EQ(host.loaded.size(), 16u);
  EXPECT_EQ(row_text(console, 2, 1, 15), "BREKO afsluttet");
  EXPECT_EQ(console.cell(1, 2).attr, 0x70) << "the reverse of the base colours";
  EXPECT_EQ(console.console_row(), 5);
  EXPECT_TRUE(console.screen().cursor_visible);
}

// The question's bottom frame line says when the text holds something no file does; the
// question and its keys stay as they are.
TEST_F(Exit, TheBoxSaysWhenTheTextIsNotSaved) {
  struct Case {
    const char* name;
    std::vector<ScriptKey> edit;  // keys in the editor, before its ESC
    const char* bottom;           // the box's bottom row
  };
  const std::string plain = " ╚══════════════════════════════╝ ";
  const std::string unsaved = " ╚════ Teksten er ikke gemt ════╝ ";
  const Case cases[] = {
      {"nothing typed", {}, plain.c_str()},
      {"a character typed", {code('X')}, unsaved.c_str()},
      // A split and a join move the lines' slots about: the text itself is the same.
      {"typed and taken away again", {code('X'), Backspace, Enter, Backspace}, plain.c_str()},
      {"only blank lines", {Enter, Enter, code(' ')}, plain.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bottom;
    frontend.on_wait = [&](const Console& con) {
      if (region_text(con, 6, 10, 39, 10).find("afslutte") != std::string::npos)
        bottom = row_text(con, 12, 6, 39);
    };
    frontend.script("E");
    for (const ScriptKey& k : c.edit) frontend.script(k);
    frontend.script(Esc, Esc, "n");
    run_main_loop();
    EXPECT_EQ(bottom, c.bottom);
    // Back to an empty text for the next case.
    clear_text(p.text, p.view);
    draw_main_screen(p);
  }
}

TEST_F(Exit, TheWarningGoesWithASaveOrALoadOfTheText) {
  p.text.set_line_text(0, "HENT X");
  p.SavedText = p.text;  // saved or loaded as it stands
  std::string bottom;
  frontend.on_wait = [&](const Console& con) {
    if (region_text(con, 6, 10, 39, 10).find("afslutte") != std::string::npos)
      bottom = row_text(con, 12, 6, 39);
  };
  frontend.script(Esc, "n");
  run_main_loop();
  EXPECT_EQ(bottom, " ╚══════════════════════════════╝ ");
  frontend.script("E", End, Backspace, Esc, Esc, "j");
  EXPECT_EQ(run_until_end(), 0) << "j still ends the program";
}

TEST_F(Exit, AFailingDirectoryChangeDoesNotStopTheExit) {
  files.change_result = 3;
  frontend.script(Esc, "Y");
  EXPECT_EQ(run_until_end(), 0);
}

}  // namespace
}  // namespace breko::testing
