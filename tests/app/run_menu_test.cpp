// Run and Steprun as the main menu starts them: the question before code assembled from a text
// changed since, and the speed keys of the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "commands/assembly.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class RunFromMenu : public ProgramTest {
 protected:
  void SetUp() override {
    start();
    frontend.on_wait = [this](const Console& con) {
      if (region_text(con, 6, 9, 39, 12).find("ændret") != std::string::npos)
        questions.push_back(region_text(con, 6, 9, 39, 12));
      help_lines.push_back(row_text(con, 24));
    };
  }
  // Memory filled by an assembly without error of a program that stops at once.
  void assemble_text() {
    p.text.set_line_text(0, "STOP");
    p.StepMode = false;
    assemble(p);
    ASSERT_EQ(p.assembly.AssemblyStatus, kAssemblyOk);
    draw_main_screen(p);
  }
  void change_text() { p.text.set_line_text(0, "STOP 5"); }

  std::vector<std::string> questions;
  std::vector<std::string> help_lines;
};

// As the exit box shows its unsaved note: the answer's keys on the bottom line.
const std::string kQuestion =
    " ╔══════════════════════════════╗ \n"
    " ║    Teksten er ændret siden   ║ \n"
    " ║     sidste assemblering.     ║ \n"
    " ╚════ Kør alligevel? (j/n) ════╝ ";

TEST_F(RunFromMenu, ATextChangedSinceItsAssemblyIsAskedAbout) {
  struct Case {
    const char* name;
    const char* menu_key;  // R: Run, S: Steprun
    std::vector<ScriptKey> answer;
    bool runs;
    int bells;  // the box's own and those of other keys
  };
  const Case cases[] = {
      {"j runs Run", "R", {code('j'), Esc}, true, 1},
      {"J runs Steprun", "S", {code('J'), Space, Esc}, true, 1},
      {"n returns", "R", {code('n')}, false, 1},
      {"ESC returns", "S", {Esc}, false, 1},
      {"other keys beep", "R", {code('x'), Enter, F1, code('n')}, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assemble_text();
    change_text();
    p.machine.P = 7;
    questions.clear();
    frontend.reset_bells();
    frontend.script(c.menu_key);
    for (const ScriptKey& k : c.answer) frontend.script(k);
    run_main_loop();
    ASSERT_EQ(questions.size(), c.answer.size() - (c.runs ? c.answer.size() - 1 : 0))
        << "the question at every key until the answer";
    for (const std::string& q : questions) EXPECT_EQ(q, kQuestion);
    EXPECT_EQ(p.machine.P, c.runs ? 1 : 7) << "STOP ran, or nothing did";
    EXPECT_EQ(frontend.bells(), c.bells);
    EXPECT_EQ(p.CurrentMenu, kMainMenu);
    EXPECT_EQ(row_text(console, 1, 35, 45), " HOVEDMENU ");
    EXPECT_EQ(region_text(console, 6, 9, 39, 12).find("ændret"), std::string::npos) << "closed";
  }
}

TEST_F(RunFromMenu, NoQuestionForTheTextAssembledOrForMemoryNotFromIt) {
  const auto runs_without_question = [this] {
    questions.clear();
    p.machine.P = 7;
    frontend.script("R", Esc);
    run_main_loop();
    return questions.empty() && p.machine.P == 1;
  };
  p.machine.cells[0] = instruction_word(opcode::kStop, 0);
  p.text.set_line_text(0, "HENT 5");
  EXPECT_TRUE(runs_without_question()) << "memory never assembled from the text";
  assemble_text();
  EXPECT_TRUE(runs_without_question()) << "the text as assembled";
  change_text();
  p.text.set_line_text(0, "STOP");
  EXPECT_TRUE(runs_without_question()) << "changed and changed back";
  change_text();
  frontend.script("N", "L", "j", Esc);  // Nulstil, Lager, yes
  run_main_loop();
  p.machine.cells[0] = instruction_word(opcode::kStop, 0);
  EXPECT_TRUE(runs_without_question()) << "memory cleared since";
}

TEST_F(RunFromMenu, PlusAndMinusSetTheSpeedInTheMainMenuAndItsHelpLineShowsIt) {
  const std::string blank(80, ' ');
  frontend.script("+");
  run_main_loop();
  EXPECT_EQ(frontend.bells(), 1) << "full speed is the fastest";
  EXPECT_EQ(p.RunSpeed, 0);
  EXPECT_EQ(help_lines.back(), blank) << "the main menu's help line before any change";
  frontend.script("-", "-");
  run_main_loop();
  EXPECT_EQ(p.RunSpeed, 100);
  std::string line = blank;
  line.replace(29, 15, "+/-: fart 100/s");
  EXPECT_EQ(help_lines.back(), line);
  // Run at that speed, then back in the main menu the line is there again.
  p.machine.cells[0] = instruction_word(opcode::kStop, 0);
  frontend.script("R", Esc);
  run_main_loop();
  EXPECT_EQ(help_lines.back(), line);
  frontend.script("n", Esc);  // a sub-menu and back
  run_main_loop();
  EXPECT_EQ(help_lines.back(), line);
  frontend.reset_bells();
  frontend.script("-", "-", "-", "-", "-", "-", "-");
  run_main_loop();
  EXPECT_EQ(p.RunSpeed, 1);
  EXPECT_EQ(frontend.bells(), 1) << "1/s is the slowest";
  line = blank;
  line.replace(29, 13, "+/-: fart 1/s");
  EXPECT_EQ(help_lines.back(), line);
  p.CurrentMenu = kResetMenu;
  frontend.script("+", Esc);
  run_main_loop();
  EXPECT_EQ(p.RunSpeed, 1) << "only the main menu takes them";
}

}  // namespace
}  // namespace breko::testing
