/*
 * Checks the menus on row 3 and the title and status rows around them. Keys are scripted first;
 * then either key_loop alone picks an item, or run_main_loop also carries the choice out, or
 * dispatch is called directly on a choice set by hand. The current menu's number and each menu's
 * own current item live in the program, so they last from one call to the next, and several tests
 * build on where the previous keys left them.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "screen/screen.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

class Menus : public ProgramTest {
 protected:
  void SetUp() override { start(); }
  // Runs one pass of the key loop on the scripted keys and returns the chosen item.
  int choose() {
    // key_loop leaves its choice as the current item of the menu's record and does not carry it
    // out, so the number can be read back from the same menu.
    key_loop(p);
    return p.current_menu().current;
  }
};

TEST_F(Menus, EveryMenuFillsRowThreeAndEndsInColumnEighty) {
  for (int m = 1; m <= 4; ++m) {
    p.CurrentMenu = m;
    p.menu(m).current = p.menu(m).count;
    draw_menu(p);
    const MenuRecord& rec = p.menu(m);
    const MenuItem& last = rec.item(rec.count);
    // The last item must end exactly at the edge: "Afslut" has 6 letters and starts in column 75,
    // and 75 + 6 - 1 = 80.
    EXPECT_EQ(last.column + last.text.size() - 1, 80u) << m;
    EXPECT_EQ(console.cell(80, 3).attr, 0x70) << "the highlight reaches column 80 in menu " << m;
    EXPECT_EQ(console.cell(last.column - 1, 3).attr, 0x07);
  }
}

TEST_F(Menus, SwitchingToAShortMenuLeavesNothingOfTheLongOne) {
  draw_menu(p);
  // The main menu has items in the middle of the row where this one has none, so columns 19 to 64
  // must come out blank.
  p.CurrentMenu = kAssemblerMenu;
  draw_menu(p);
  EXPECT_EQ(row_text(console, 3),
            "HurtigAssemblering                                              StepAssemblering");
  EXPECT_EQ(row_text(console, 1, 21, 60), "            BREKO ASSEMBLER             ");
}

// Key letters: the key typed, the menu it is typed in, the item it chooses (0: none).
struct LetterCase {
  const char* key;
  int menu;
  int chosen;
};

TEST_F(Menus, LettersChooseTheFirstMatchingItem) {
  const LetterCase cases[] = {
      {"b", kMainMenu, 2}, {"B", kMainMenu, 2}, {"s", kMainMenu, 4}, {"a", kMainMenu, 8},
      {"s", kAssemblerMenu, 2}, {"h", kAssemblerMenu, 1}, {"c", kFileMenu, 4},
      {"l", kResetMenu, 3}, {"S", kResetMenu, 2},
  };
  for (const auto& c : cases) {
    p.CurrentMenu = c.menu;
    // The record keeps the item chosen by an earlier case, so each case starts again from item 1.
    p.current_menu().current = 1;
    // The letter takes its item at once, as Enter would: the key after it is never read.
    frontend.script(c.key, Down);
    EXPECT_EQ(choose(), c.chosen) << c.key << " in menu " << c.menu;
    // One key left means that Down is still waiting. It has to be read away afterwards, or the
    // next case would begin with it.
    EXPECT_EQ(frontend.keys_left(), 1u) << c.key << " in menu " << c.menu;
    while (console.console_key_pressed()) console.console_read_key();  // Down, for the next case
  }
}

TEST_F(Menus, KeysBetweenZAndAAndAboveZMatchNothing) {
  // 91 to 96 lie between "Z" (90) and "a" (97), and 123 comes right after "z" (122). Enter then
  // ends the pass on item 1, which shows that the code before it did not move the highlight.
  for (const int code : {91, 92, 93, 94, 95, 96, 123, 145, 155, 200}) {
    frontend.script(ScriptKey{static_cast<std::uint8_t>(code)});
    frontend.script(Enter);
    EXPECT_EQ(choose(), 1) << code;
  }
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Menus, ArrowsWrapAround) {
  // Each pass goes on from the item of the last one: Left from 1 wraps to 8, Right from 8 wraps to
  // 1, and two more reach 3, "Run" in column 28.
  frontend.script(Left, Enter);
  EXPECT_EQ(choose(), 8);
  frontend.script(Right, Enter);
  EXPECT_EQ(choose(), 1);
  frontend.script(Right, Right, Enter);
  EXPECT_EQ(choose(), 3);
  EXPECT_EQ(console.cell(28, 3).attr, 0x70);
  EXPECT_EQ(console.cell(1, 3).attr, 0x07);
}

TEST_F(Menus, EscInTheMainMenuChoosesAfslut) {
  frontend.script(Esc);
  EXPECT_EQ(choose(), 8);
}

TEST_F(Menus, EscInASubMenuReturnsAndTheSubMenuKeepsItsItem) {
  frontend.script("n");  // Nulstil: the reset menu with its help line
  run_main_loop();
  ASSERT_EQ(p.CurrentMenu, kResetMenu);
  EXPECT_EQ(row_text(console, 24, 1, 24), "ESC: retur til hovedmenu");
  // Two steps from item 1 reach item 3, which Esc must leave stored in the reset menu's record.
  frontend.script(Right, Right, Esc);
  run_main_loop();
  EXPECT_EQ(p.CurrentMenu, kMainMenu);
  EXPECT_EQ(row_text(console, 24), std::string(80, ' '));
  EXPECT_EQ(console.cell(1, 24).attr, 0x07);
  EXPECT_EQ(row_text(console, 1, 35, 45), " HOVEDMENU ");
  // The main menu has kept its own item as well, so Enter alone is enough to open the reset menu
  // again.
  frontend.script(Enter);  // Nulstil again
  run_main_loop();
  EXPECT_EQ(p.menu(kResetMenu).current, 3);
  EXPECT_EQ(console.cell(55, 3).attr, 0x70);  // Lager highlighted
}

TEST_F(Menus, FileMenuShowsTheDriveOnTheStatusLine) {
  frontend.script("f");
  run_main_loop();
  EXPECT_EQ(row_text(console, 4, 1, 3), "C: ");
  EXPECT_EQ(console.cell(1, 4).attr, 0x02);  // green on black
  p.CurrentFileName = "PROG";
  // Setting the name draws nothing by itself; clear_status rewrites the line from it and adds the
  // extension.
  clear_status(p);
  EXPECT_EQ(row_text(console, 4, 1, 10), "C:PROG.BRK");
}

TEST_F(Menus, AssemblerMenuWithAnItemItDoesNotHaveReportsAnInternalError) {
  p.CurrentMenu = kAssemblerMenu;
  // The assembler menu has two items and no key leads to a third, so the number is set by hand and
  // dispatch called without the key loop.
  p.current_menu().current = 3;
  std::string at_wait;
  int attr_at_wait = 0;
  // The message is gone again once its key is read, so its text and colour are caught while the
  // program waits.
  frontend.on_wait = [&](const Console& c) {
    at_wait = row_text(c, 4);
    attr_at_wait = c.cell(1, 4).attr;
  };
  frontend.script("x");
  dispatch(p);
  // The + 2 keeps the last letter and one blank after it, so the blank that ends the message is
  // compared too, but not the rest of the row.
  EXPECT_EQ(at_wait.substr(0, at_wait.find_last_not_of(' ') + 2),
            "Programmeringsfejl B_Ass-menu - Tryk på en tast ");
  EXPECT_EQ(attr_at_wait, 0x70);
  EXPECT_EQ(frontend.bells(), 1);
  EXPECT_EQ(row_text(console, 4), std::string(80, ' ')) << "cleared after the key";
}

// Titles: the padded name starts at column 40 - (length div 2) in the 40 cells 21..60.
TEST_F(Menus, TitlesAreCentredInColumnsTwentyOneToSixty) {
  // The length counts the blank on either side: "AFSLUT" makes 8 and starts at 40 - 4 = 36,
  // "NULSTIL" makes 9, halved to 4, and also starts at 36, and "HOVEDMENU" makes 11 and starts at
  // 40 - 5 = 35.
  const std::pair<const char*, int> cases[] = {{"AFSLUT", 36}, {"NULSTIL", 36}, {"HOVEDMENU", 35}};
  for (const auto& [name, column] : cases) {
    show_title(p, name);
    const std::string padded = std::string(" ") + name + " ";
    EXPECT_EQ(row_text(console, 1, column, column + static_cast<int>(padded.size()) - 1), padded);
    EXPECT_EQ(console.cell(column, 1).attr, 0x0F);
    EXPECT_EQ(console.cell(column - 1, 1).attr, 0x47);
    EXPECT_EQ(console.cell(60, 1).attr, 0x47);
    EXPECT_EQ(row_text(console, 1, 21, column - 1), std::string(static_cast<std::size_t>(column - 21), ' '));
  }
}

TEST_F(Menus, ATitleIsDrawnOnlyWhenItChanges) {
  // This first call makes the empty title the shown one, so that the second has nothing to change.
  show_title(p, "");
  const auto version = console.screen().version;
  show_title(p, "");
  // The unchanged version shows that nothing was written at all, which equal cells alone would not
  // prove.
  EXPECT_EQ(console.screen().version, version);
  draw_menu(p);
  const Screen before = console.screen();
  draw_menu(p);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_EQ(p.ShownTitle, "HOVEDMENU");
}

}  // namespace
}  // namespace breko::testing
