/*
 * Opens each dialog box over a fully drawn main screen, and checks what it shows and that closing
 * it puts back every cell, the colours and the full window. The box cases run as one parameterized
 * test: a case prepares the screen, a snapshot is taken, then its functions open, inspect and
 * close the box. The line editor is tested by queueing keys on the scripted frontend first and
 * then calling it, since it reads until Enter or Esc. Results are judged by the text returned, the
 * cells of the field and the number of beeps.
 */
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screen/editor_column.h"
#include "screen/help_boxes.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "screen/display.h"
#include "platform/cp865.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"

namespace breko::testing {
namespace {

using namespace breko::literals;

std::string rule(int n) {
  // The line character takes several bytes in UTF-8, so a string is appended n times; the fill
  // constructor of std::string takes only a single char.
  std::string s;
  for (int i = 0; i < n; ++i) s += "─";
  return s;
}

// A main screen with something in every area the boxes cover: editor text, registers, output
// lines, memory values and a memory window with three-digit addresses.
class Dialogs : public ProgramTest {
 protected:
  // Every area gets content that differs from its surroundings, so a cell a box fails to restore
  // shows up as a difference. The state is set before the drawing calls, because the snapshots are
  // taken from what those put on the screen.
  void SetUp() override {
    start();
    for (int i = 0; i < 20; ++i) {
      if (i > 0) p.text.insert_line(i);
      p.text.set_line_text(i, "LINIE" + std::to_string(i) + " HENT X");
    }
    p.view.first_line = 2;
    p.machine.A = -1234;
    p.machine.P = 77;
    for (int i = 0; i < 256; ++i) p.machine.cells[static_cast<std::size_t>(i)] = i * 3 - 100;
    // The window shows 32 cells, here 90 to 121, so both two-digit and three-digit addresses are
    // on the screen.
    p.display.MemoryTop = 90;
    p.display.mode = DisplayMode::kSymb;
    p.display.output.lines[1] = "42          ";
    p.display.output.next_line = 2;
    draw_main_screen(p);
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
    draw_menu(p);
  }
  // Compares characters and attributes alike. Console cells count from 1 and those of a Screen
  // from 0, hence the subtraction. The ASSERT leaves only this helper at the first differing cell;
  // the calling test goes on.
  void expect_screen_unchanged(const Screen& before) {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(console.cell(col, row), before.at(col - 1, row - 1))
            << "column " << col << " row " << row << ": " << row_text(console, row);
  }
  void expect_base_colours_and_full_window() {
    EXPECT_EQ(p.remembered_colours, p.colours.BaseColours);
    EXPECT_EQ(console.foreground(), p.colours.BaseColours.fg);
    EXPECT_EQ(console.console_window_corners(), WindowCorners{});
  }
};

// Each box, opened over the full main screen and closed again, leaves the screen as it was.
struct BoxCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores. The other members are plain function pointers: a lambda given for one cannot
  // capture anything.
  const char* name;
  void (*before)(Program&);  // what is on the screen under the box besides the main screen
  void (*open)(Program&);
  void (*while_open)(const Console&);  // what the open box shows
  void (*close)(Program&);
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// The fixture is a GoogleTest Test already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BoxClosers : public Dialogs, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxClosers, RepaintWhatLayUnder) {
  const BoxCase& c = GetParam();
  c.before(p);
  // Taken after the case's preparation, so whatever that drew must come back as well when the box
  // closes.
  const Screen before = console.screen();
  c.open(p);
  c.while_open(console);
  c.close(p);
  expect_screen_unchanged(before);
  expect_base_colours_and_full_window();
}

void nothing(Program&) {}

void open_write_error(Program& p, bool is_error) {
  open_message_box(p, " FEJL ", "Fejl under skrivning", "af fil", " Tryk på ESC "_cp, is_error);
}

// Column 7 of row 9 is the top left corner of the message box's frame, as column 6 is its blank
// margin. The two message box cases differ only in the error flag, which changes the attribute
// there from 0x70 to 0x74.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, BoxClosers,
    ::testing::Values(
        BoxCase{"MessageBox", nothing, [](Program& p) { open_write_error(p, false); },
                [](const Console& console) { EXPECT_EQ(console.cell(6 + 1, 9).attr, 0x70); },
                close_message_box},
        BoxCase{"ErrorMessageBox", nothing, [](Program& p) { open_write_error(p, true); },
                [](const Console& console) { EXPECT_EQ(console.cell(6 + 1, 9).attr, 0x74); },
                close_message_box},
        BoxCase{"MessageBoxDrawsTheInstructionHelpAgain", show_instruction_help,
                [](Program& p) {
                  // The instruction help is on the screen before the snapshot, so restoring only
                  // the editor text under this box would fail.
                  open_message_box(p, "", "Ønsker du at afslutte"_cp, "BREKO? (j/n)", "", false);
                },
                [](const Console&) {}, close_message_box},
        BoxCase{"InputDialog", nothing, [](Program& p) { open_input_dialog(p, "Save filnavn:"); },
                [](const Console& console) {
                  // Of the 36 cells between the corners the title with its blanks takes 15. The 21
                  // left are split 11 and 10: the odd one goes to the left.
                  EXPECT_EQ(row_text(console, 5, 3, 42),
                            " ┌" + rule(11) + " Save filnavn: " + rule(10) + "┐ ");
                },
                close_input_dialog},
        BoxCase{"ListBoxThenInputDialogBackToTheMainScreen", nothing,
                [](Program& p) {
                  open_input_dialog(p, "Dir maske:");
                  open_list_dialog(p, "*.BRK");
                },
                [](const Console& console) {
                  EXPECT_EQ(row_text(console, 7, 1, 44),
                            " ┌" + rule(17) + " *.BRK " + rule(16) + "┐ ");
                  // The title's blank stands in column 20 and its first character in column 21, so
                  // the highlight covers the name but not the blank before it.
                  EXPECT_EQ(console.cell(21, 7).attr, 0x0F) << "the title in SelectColours";
                  EXPECT_EQ(console.cell(20, 7).attr, 0x70);
                },
                [](Program& p) {
                  // The boxes overlap, so they are closed in the reverse of the order they were
                  // opened in.
                  close_list_dialog(p);
                  close_input_dialog(p);
                }}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Dialogs, EmptyTitleAndFooterLeaveTheFrameUnbroken) {
  open_message_box(p, "", "a", "b", "", false);
  EXPECT_EQ(row_text(console, 9, 6, 39), " ╔══════════════════════════════╗ ");
  EXPECT_EQ(row_text(console, 12, 6, 39), " ╚══════════════════════════════╝ ");
  // Opened over the first box without closing it, so the titles must replace the unbroken lines.
  // The footer takes 13 of 30 cells, which leaves 9 line characters on its left and 8 on its
  // right.
  open_message_box(p, " FEJL ", "a", "b", " Tryk på ESC "_cp, true);
  EXPECT_EQ(row_text(console, 9, 6, 39), " ╔════════════ FEJL ════════════╗ ");
  EXPECT_EQ(row_text(console, 12, 6, 39), " ╚═════════ Tryk på ESC ════════╝ ");
}

TEST_F(Dialogs, OnlyTheMessageBoxBeeps) {
  open_input_dialog(p, "x");
  open_list_dialog(p, "y");
  EXPECT_EQ(frontend.bells(), 0);
  open_message_box(p, "", "z", "", "", false);
  EXPECT_EQ(frontend.bells(), 1);
}

class EditLine : public Dialogs {
 protected:
  std::string edit(std::string text, bool& cancelled) {
    open_input_dialog(p, "Load filnavn:");
    // The field starts at column 6 of row 6 and is 34 cells wide, so it ends at column 39. The
    // text is edited in place and then returned.
    edit_line(p, 6, 6, text, cancelled, 34);
    return text;
  }
  std::string edit(std::string text) {
    // Starts as true so that the check below proves that Enter sets it to false.
    bool cancelled = true;
    text = edit(std::move(text), cancelled);
    EXPECT_FALSE(cancelled);
    return text;
  }
};

// Pre-filled text, keys, result (each case ends with Enter).
TEST_F(EditLine, ReplaceStateAndEditingKeys) {
  // The first character typed replaces the whole pre-filled text, unless a key such as Left or
  // Backspace has begun an edit. Right and Del at the end of the text change nothing and keep the
  // replacing, so "x" stands alone. Left stops at the start, where Backspace has nothing to
  // delete, and none of these keys beeps.
  const std::tuple<const char*, std::vector<ScriptKey>, const char*> cases[] = {
      {"OLD.BRK", {code('N')}, "N"},
      {"OLD.BRK", {Left, code('X')}, "OLD.BRXK"},
      {"OLD.BRK", {Backspace, code('C')}, "OLD.BRC"},
      {"OLD.BRK", {Right, Del, code('x')}, "x"},
      {"ABC", {Left, Left, Del}, "AC"},
      {"ABC", {Left, Left, Left, Left, Backspace, code('>')}, ">ABC"},
      {"", {}, ""},
  };
  for (const auto& [before, keys, after] : cases) {
    for (const auto& k : keys) frontend.script(k);
    frontend.script(Enter);
    frontend.reset_bells();
    EXPECT_EQ(edit(before), after) << before;
    EXPECT_EQ(frontend.bells(), 0) << before;
  }
}

// The edit is dropped from the text but not from the screen, so a caller that goes on showing the
// field must redraw it.
TEST_F(EditLine, EscGivesTheTextBackButTheFieldStillShowsTheEdit) {
  frontend.script("NEW", Esc);
  bool cancelled = false;
  EXPECT_EQ(edit("OLD.BRK", cancelled), "OLD.BRK");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(row_text(console, 6, 6, 9), "NEW ");
  EXPECT_TRUE(console.screen().cursor_visible);
}

TEST_F(EditLine, TypingStopsAtPositionFiftyAndTheTextAtEighty) {
  // 49 characters are taken, which puts the cursor at position fifty; the other 11 of the 60 beep.
  frontend.script(std::string(60, 'a').c_str(), Enter);
  EXPECT_EQ(edit(""), std::string(49, 'a'));
  EXPECT_EQ(frontend.bells(), 11);

  frontend.reset_bells();
  // The text has 78 characters, so 40 steps left leave 38 before the cursor. X and Y bring it to
  // exactly 80, which is still allowed and gives no beep.
  for (int i = 0; i < 40; ++i) frontend.script(Left);
  frontend.script("XY", Enter);
  EXPECT_EQ(edit(std::string(77, 'b') + "c"), std::string(38, 'b') + "XY" + std::string(39, 'b') + "c");
  EXPECT_EQ(frontend.bells(), 0);
}

// A text of 80 characters or more (a deep directory, a long host name) is never cut: a key
// that would push a character off its end beeps, and the field shows only what the text holds.
TEST_F(EditLine, ALongTextIsKeptWholeAndTheFieldShowsOnlyIt) {
  std::string digits;
  for (int i = 0; i < 11; ++i) digits += "0123456789";
  for (const std::size_t length : {80u, 104u}) {
    const std::string before = digits.substr(0, length);
    SCOPED_TRACE(length);
    frontend.reset_bells();
    // 60 steps left put the cursor after 20 or 44 characters, below position fifty in both cases,
    // so the one beep comes from the length of the text and not from the cursor's position.
    for (int i = 0; i < 60; ++i) frontend.script(Left);
    frontend.script("X", Enter);
    EXPECT_EQ(edit(before), before);
    EXPECT_EQ(frontend.bells(), 1);
    // The cursor went left past the field's first cell, which now shows its character.
    EXPECT_EQ(row_text(console, 6, 6, 39), before.substr(length - 60, 34));
  }
}

TEST_F(EditLine, KeysItDoesNotTakeBeep) {
  // ½ and £ are no letters, § arrives as 15h, ║ is a line of a frame.
  frontend.script("½£§║", F1, Up, ScriptKey{9}, ScriptKey{127}, Enter);
  // Eight keys, eight beeps. A refused key does not start the replacing either, so the pre-filled
  // "A" survives.
  EXPECT_EQ(edit("A"), "A");
  EXPECT_EQ(frontend.bells(), 8);
}

// The letters of the code page name host files as well as a..z do.
TEST_F(EditLine, DanishAndOtherLettersAreTyped) {
  frontend.script("prøve-ÆØÅ_æå.éüäöß", Enter);
  // The text is held in the code page, hence _cp here, while row_text gives the screen as UTF-8.
  EXPECT_EQ(edit("*.BRK"), "prøve-ÆØÅ_æå.éüäöß"_cp);
  EXPECT_EQ(frontend.bells(), 0);
  EXPECT_EQ(row_text(console, 6, 6, 24), "prøve-ÆØÅ_æå.éüäöß ");
}

TEST_F(EditLine, TheFieldShowsTheTextInSelectColours) {
  frontend.script("AB", Enter);
  edit("OLD.BRK");
  EXPECT_EQ(row_text(console, 6, 6, 12), "AB     ");
  EXPECT_EQ(console.cell(6, 6).attr, 0x0F);
  // Column 8 is the first cell after "AB" and held a character of the longer old name.
  EXPECT_EQ(console.cell(8, 6).attr, 0x70) << "the replaced text's cells are cleared in DialogColours";
}

TEST_F(EditLine, ALongTextKeepsTheCursorInsideTheField) {
  // 45 characters stay below the typing limit of 49 but exceed the 34 cells, so the field has to
  // scroll sideways within itself.
  frontend.script(std::string(45, 'z').c_str(), Enter);
  EXPECT_EQ(edit(""), std::string(45, 'z'));
  EXPECT_EQ(row_text(console, 6, 6, 39), std::string(34, 'z'));
  EXPECT_EQ(row_text(console, 5, 3, 5), " ┌─") << "nothing scrolled out of the field";
}

}  // namespace
}  // namespace breko::testing
