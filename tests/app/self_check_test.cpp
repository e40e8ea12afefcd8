// T in the main menu: the pupil's check of the text's ";=" cases, in a box over the main screen
// that puts back what it covered.
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/main_loop.h"
#include "core/assembly_run.h"
#include "screen/display.h"
#include "screen/editor_column.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "support/text_helpers.h"

namespace breko::testing {
namespace {

// Adds the two numbers IND gets.
constexpr std::initializer_list<const char*> kAddition = {
    "; Læg to tal sammen", "      IND X", "      IND Y", "      HENT X", "      ADD Y",
    "      GEM R",          "      UD R",  "      STOP",  "X = 0",        "Y = 0",
    "R = 0",
};

class SelfCheck : public ProgramTest {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << region_text(console, 1, 1, 80, 25) << "\n";
  }

  // The text: the cases' lines first, then the program; assembled when `assemble`.
  void use_text(std::initializer_list<const char*> cases, bool assemble = true) {
    clear_text(p.text, p.view);
    std::vector<const char*> lines(cases);
    lines.insert(lines.end(), kAddition);
    for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
      if (n > 0) p.text.insert_line(n);
      p.text.set_line_text(n, cp865::from_utf8(lines[static_cast<std::size_t>(n)]));
    }
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
    if (assemble) {
      p.assembly = assemble_text(p.text, p.machine);
      ASSERT_EQ(p.assembly.AssemblyStatus, kAssemblyOk);
      for (int r = 0; r < 16; ++r) draw_memory_row(p, r, MemoryRowParts::kWhole);
    }
  }

  // Presses T in the main menu; the box's rows 7..21 as they stood while it waited for a key.
  std::string check() {
    std::string box;
    frontend.on_wait = [&](const Console& c) {
      if (box.empty() && row_text(c, 7).find("Afprøv opgaven") != std::string::npos)
        box = region_text(c, 1, 7, 44, 21);
    };
    frontend.script("T", Space);
    run_main_loop();
    frontend.on_wait = nullptr;
    return box;
  }

  // The box's inside rows without the frame and the blanks at their ends.
  static std::vector<std::string> inside(const std::string& box) {
    std::vector<std::string> rows;
    const std::vector<std::string> lines = lines_of(box);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      // "│" takes three bytes in UTF-8: the text between the frame's sides.
      const std::string& l = lines[i];
      rows.push_back(trimmed(l.substr(l.find("│") + 3, l.rfind("│") - l.find("│") - 3)));
    }
    return rows;
  }
};

TEST_F(SelfCheck, EachCasePassedOrItsFirstDifferenceAndTheCount) {
  use_text({";= 3 4 => 7", ";= 2 2 => 5", ";= skjult 1 1 => 2", ";= neg: -3 -4 => -7"});
  const std::string box = check();
  const std::vector<std::string> lines = lines_of(box);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], " ┌──────────── Afprøv opgaven ────────────┐ ");
  const std::vector<std::string> rows = inside(box);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "3 4 => 7: bestået");
  EXPECT_EQ(rows[2], "2 2 => 5: ventede 5, fik 4");
  EXPECT_EQ(rows[3], "neg: bestået");
  EXPECT_EQ(rows[11], "");
  EXPECT_EQ(rows[12], "2 af 3 tilfælde bestået") << "the hidden case is the teacher's";
  EXPECT_EQ(lines[14], " └─────────── Tryk på en tast ────────────┘ ");
}

TEST_F(SelfCheck, TheScreenUnderTheBoxComesBackAsItWas) {
  use_text({";= 3 4 => 7", ";= 1 2 => 4"});
  for (const bool help : {false, true}) {
    // The main menu as the loop leaves it, the instruction help box on it the second time.
    if (help) frontend.script(F1);
    run_main_loop();
    const Screen before = console.screen();
    check();
    const Screen& after = console.screen();
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kColumns; ++col)
        ASSERT_EQ(after.at(col - 1, row - 1), before.at(col - 1, row - 1))
            << "column " << col << ", row " << row << (help ? ", instruction help shown" : "");
  }
}

TEST_F(SelfCheck, StopsAndLoopsAreSaidAsBreko_TestSaysThem) {
  // The program reads two numbers: a case with one runs out of input.
  use_text({";= 5 => 5", ";= 1 2 3 => 3"});
  const std::vector<std::string> rows = inside(check());
  EXPECT_EQ(rows[1], "5 => 5: ventede mere input");
  EXPECT_EQ(rows[2], "1 2 3 => 3: bestået, men IND læste 2");
  EXPECT_EQ(rows[3], "af 3 tal") << "indented under the case's first row";
  EXPECT_EQ(rows[12], "1 af 2 tilfælde bestået");
}

TEST_F(SelfCheck, MoreCasesThanFitAreCounted) {
  use_text({";= 1 1 => 2", ";= 1 2 => 3", ";= 1 3 => 4", ";= 1 4 => 5", ";= 1 5 => 6",
            ";= 1 6 => 7", ";= 1 7 => 8", ";= 1 8 => 9", ";= 1 9 => 10", ";= 2 9 => 11",
            ";= 3 9 => 12", ";= 4 9 => 0", ";= 5 9 => 14"});
  const std::vector<std::string> rows = inside(check());
  EXPECT_EQ(rows[10], "2 9 => 11: bestået");
  EXPECT_EQ(rows[11], "og 3 tilfælde mere");
  EXPECT_EQ(rows[12], "12 af 13 tilfælde bestået");
}

TEST_F(SelfCheck, WithoutCasesTheBoxSaysHowToWriteOne) {
  use_text({}, false);
  const std::vector<std::string> rows = inside(check());
  EXPECT_EQ(rows[1], "Teksten har ingen tilfælde at afprøve.");
  EXPECT_EQ(rows[5], ";= 3 4 => 7");
}

TEST_F(SelfCheck, ACaseLineThatIsNoCaseIsNamed) {
  use_text({";= 3 4 => syv"});
  const std::vector<std::string> rows = inside(check());
  EXPECT_EQ(rows[1], "Fejl i tilfældet i linie 1:");
  EXPECT_NE(rows[2], "");
}

TEST_F(SelfCheck, TheHelpLineTellsOfTOnlyWhileTheTextHoldsCases) {
  use_text({";= 3 4 => 7"});
  frontend.script(Esc);  // in the main menu ESC chooses Afslut; n keeps the program going
  frontend.script("n");
  run_main_loop();
  EXPECT_EQ(row_text(console, 24), std::string(63, ' ') + "T: afprøv opgaven");
  EXPECT_EQ(console.cell(80, 24).attr, 0x70);
  EXPECT_EQ(console.cell(1, 24).attr, 0x70);

  // The case line gone, the row is blank again as the main menu keeps it.
  p.text.set_line_text(0, cp865::from_utf8("; ingen tilfælde"));
  frontend.script("E", Esc);
  run_main_loop();
  EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
  EXPECT_EQ(console.cell(80, 24).attr, 0x07);
}

TEST_F(SelfCheck, CodeFromAnOlderTextIsCheckedOnlyAfterTheQuestion) {
  use_text({";= 3 4 => 7"});
  p.AssembledText = p.text;
  p.text.set_line_text(1, "; changed");
  bool asked = false, shown = false;
  frontend.on_wait = [&](const Console& c) {
    asked = asked || row_text(c, 10).find("Teksten er ændret siden") != std::string::npos;
    shown = shown || row_text(c, 7).find("Afprøv opgaven") != std::string::npos;
  };
  frontend.script("T", "n");
  run_main_loop();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(shown) << "n keeps the old code from being checked";
  EXPECT_EQ(row_text(console, 1, 35, 45), " HOVEDMENU ");
  frontend.script("T", "j", Space);
  run_main_loop();
  EXPECT_TRUE(shown);
}

TEST_F(SelfCheck, TIsLowerCaseToo) {
  use_text({";= 3 4 => 7"});
  std::string box;
  frontend.on_wait = [&](const Console& c) {
    if (row_text(c, 7).find("Afprøv opgaven") != std::string::npos) box = row_text(c, 9, 1, 44);
  };
  frontend.script("t", Esc);
  run_main_loop();
  EXPECT_NE(box.find("3 4 => 7: bestået"), std::string::npos) << box;
}

}  // namespace
}  // namespace breko::testing
