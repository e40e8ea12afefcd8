/*
 * Writes the fixed rows of the main screen and handles the simple key waits. Most drawing follows
 * one colour rule: set_base_colours records a pair in remembered_colours, set_colours departs from
 * it for a while, and restore_colours returns to it before the routine ends. Menu, title and help
 * line are drawn from text kept in Program, which init_tables must fill before the first
 * draw_menu.
 */
#include "screen/screen.h"

#include <algorithm>

#include "core/file_names.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {
constexpr std::size_t kMaxText = 80;

// Counts bytes, which equal screen cells in the one-byte code page 865. Shorter and empty texts
// pass unchanged.
std::string_view cut(std::string_view text, std::size_t n = kMaxText) {
  return text.substr(0, std::min(text.size(), n));
}

bool is_answer(std::uint8_t k) {
  return k == 'J' || k == 'N' || k == 'Y' || k == 'j' || k == 'n' || k == 'y';
}
}  // namespace

void set_colours(Program& p, ColourPair c) {
  p.console.console_foreground(c.fg);
  p.console.console_background(c.bg);
}

// The pair set here is what later restore_colours calls return to, so use set_colours for a
// passing change.
void set_base_colours(Program& p, ColourPair c) {
  p.remembered_colours = c;
  set_colours(p, c);
}

void restore_colours(Program& p) { set_colours(p, p.remembered_colours); }

void reverse_colours(Program& p) { set_colours(p, p.remembered_colours.reversed()); }

void full_screen_window(Program& p) { p.console.console_window(1, 1, kColumns, kRows); }

void write_at(Program& p, int col, int row, std::string_view text) {
  p.console.console_goto(col, row);
  p.console.console_write(cut(text));
}

void write_number_at(Program& p, int col, int row, long n, int width) {
  p.console.console_goto(col, row);
  p.console.console_write_number(n, width);
}

void write_right(Program& p, int row, std::string_view text) {
  // Cut before measuring, so that the start column matches what is written. On 80 columns a text
  // of five starts at 80 + 1 - 5 = 76 and ends in column 80.
  text = cut(text);
  write_at(p, kColumns + 1 - static_cast<int>(text.size()), row, text);
}

void beep(Program& p) { p.console.console_write_char('\a'); }
void hide_cursor(Program& p) { p.console.console_cursor(false); }
void show_cursor(Program& p) { p.console.console_cursor(true); }

void wait_any_key(Program& p) {
  p.LastKey = p.console.console_read_key();
  // An extended key sends 0 and then a second code; both are taken, or the second would be read as
  // a key of its own by the next reader.
  if (p.LastKey == 0) p.LastKey = p.console.console_read_key();
  // Whatever was pressed, LastKey ends as a space, so code that looks at it afterwards does not
  // act on the key that merely ended the wait.
  p.LastKey = key::kSpace;
}

void wait_escape(Program& p) {
  for (;;) {
    p.LastKey = p.console.console_read_key();
    if (p.LastKey == 0) {
      p.LastKey = p.console.console_read_key();
      // Skips the ESC test, so a second code is not compared with ESC.
      continue;
    }
    if (p.LastKey == key::kEsc) return;
  }
}

bool ask_yes_no(Program& p, bool escape_is_no) {
  for (;;) {
    p.LastKey = p.console.console_read_key();
    if (p.LastKey == 0) {
      // The second code is thrown away and a space put in its place. Otherwise a scan code equal
      // to one of the letters would count as an answer; the space just beeps and the loop goes on.
      p.console.console_read_key();
      p.LastKey = key::kSpace;
    }
    if (is_answer(p.LastKey) || (escape_is_no && p.LastKey == key::kEsc)) break;
    beep(p);
  }
  // The loop ends only on an accepted key, so whatever is not a yes here is N, n or a permitted
  // ESC. LastKey still holds that key.
  return p.LastKey == 'J' || p.LastKey == 'Y' || p.LastKey == 'j' || p.LastKey == 'y';
}

void draw_mode_indicator(Program& p) {
  static constexpr std::string_view kLabels[] = {"bin", "symb", "dec"};
  const ColourPair base = p.colours.BaseColours;
  // The whole text, "TAB: bin symb dec", is 17 characters and fills columns 63 to 79.
  p.console.console_goto(63, 23);
  set_colours(p, base);
  p.console.console_write("TAB: ");
  for (int m = 0; m < 3; ++m) {
    if (m > 0) p.console.console_write(" ");
    const bool current = static_cast<int>(p.display.mode) == m;
    if (current) set_colours(p, base.reversed());
    p.console.console_write(kLabels[m]);
    if (current) set_colours(p, base);
  }
  set_colours(p, base);
  // The remembered pair may differ from BaseColours, so it has to be put back separately.
  restore_colours(p);
}

void show_help_line(Program& p, std::string_view text) {
  // The text is stored rather than just written, so that redraw_help_line can bring it back after
  // something has covered the row.
  p.HelpLineText = std::string(cut(text));
  redraw_help_line(p);
}

void redraw_help_line(Program& p) {
  p.console.console_goto(1, 24);
  set_colours(p, p.colours.BaseColours.reversed());
  p.console.console_clear_eol();
  p.console.console_write(p.HelpLineText);
  restore_colours(p);
}

// Blanks the row only: HelpLineText keeps its text, and a later redraw_help_line shows it again.
void clear_help_line(Program& p) {
  p.console.console_goto(1, 24);
  set_colours(p, p.colours.BaseColours);
  p.console.console_clear_eol();
  restore_colours(p);
}

void show_status(Program& p, std::string_view text) {
  p.console.console_goto(1, 4);
  set_colours(p, p.colours.BaseColours);
  p.console.console_clear_eol();
  set_colours(p, p.colours.BaseColours.reversed());
  p.console.console_write(cut(text));
  restore_colours(p);
}

// In the file menu the row is not left blank but shows the drive and file name instead.
void clear_status(Program& p) {
  p.console.console_goto(1, 4);
  set_colours(p, p.colours.BaseColours);
  p.console.console_clear_eol();
  if (p.CurrentMenu == kFileMenu) {
    // Where files go: the drive, then the current file name with its default extension.
    set_colours(p, {p.colours.ScreenColours.bg, p.colours.BaseColours.bg});
    // The first two characters of the directory; an empty directory gives an empty drive.
    const std::string_view drive = std::string_view(p.CurrentDirectory).substr(0, 2);
    write_at(p, 1, 4, drive);
    // Cut at the end of the row: a long host name would run on over the rows below.
    const std::string name = p.CurrentFileName + std::string(default_extension(p.CurrentFileName));
    // The name continues where the drive ended, so it gets what is left of the 80 cells: 78 after
    // a two-character drive.
    p.console.console_write(cut(name, kMaxText - drive.size()));
  }
  restore_colours(p);
}

void press_any_key(Program& p, bool beep_first) {
  // Not the reverse of the remembered pair: IND remembers the output screen's colours here.
  set_colours(p, p.colours.BaseColours.reversed());
  // Written at the cursor without a goto, so the prompt follows directly on the text that
  // show_status has just put there. The clear_status below removes both.
  p.console.console_write(" - Tryk på en tast "_cp);
  restore_colours(p);
  if (beep_first) beep(p);
  wait_any_key(p);
  clear_status(p);
}

void report_internal_error(Program& p, std::string_view label) {
  show_status(p, std::string("Programmeringsfejl ") + std::string(label));
  press_any_key(p, true);
}

// --- menu bar and title -------------------------------------------------------------------------

namespace {
MenuRecord make_menu(std::string_view title,
                     std::initializer_list<std::pair<std::string_view, int>> items) {
  MenuRecord m;
  m.title = std::string(title);
  // count serves as the next free index and ends as the number of items. The array has room for
  // ten.
  for (const auto& [text, column] : items)
    m.items[m.count++] = MenuItem{std::string(text), static_cast<std::uint8_t>(column)};
  return m;
}
}  // namespace

// Puts menus, machine, output screen and help flags in their starting state. The source text, the
// colours and the run settings are not touched.
void init_tables(Program& p) {
  p.CurrentMenu = kMainMenu;
  // The order must match kMainMenu to kResetMenu, since menu(n) reads Menus[n - 1].
  p.Menus = {
      make_menu("HOVEDMENU", {{"Edit", 1}, {"BrekoAssembler", 10}, {"Run", 28}, {"Steprun", 35},
                              {"Nulstil", 46}, {"File", 57}, {"Print", 65}, {"Afslut", 75}}),
      make_menu("FILE", {{"Load", 1}, {"Save", 26}, {"Dir", 51}, {"ChangeDir", 72}}),
      make_menu("BREKO ASSEMBLER", {{"HurtigAssemblering", 1}, {"StepAssemblering", 65}}),
      make_menu("NULSTIL", {{"Registre", 1}, {"SletSkærm"_cp, 28}, {"Lager", 55}, {"Alt", 78}}),
  };
  p.machine = MachineState{};
  p.display.output = OutputScreen{};
  // Thirteen blanks are the full width of an output line, columns 28 to 40.
  p.display.output.lines[6] = std::string(13, ' ');
  p.InstructionHelpShown = false;
  p.EditorHelpShown = false;
  p.display.MemoryTop = 0;
  p.assembly.AssemblyStatus = kAssemblyOk;
  p.LoadName.clear();
  p.CurrentFileName.clear();
  p.ShownTitle.clear();
  p.display.mode = DisplayMode::kBin;
  p.display.operand_mask = 255;
  // The Home-key arrow is code 239, one of the binary-word glyphs loaded before this runs.
  const std::string arrow(1, static_cast<char>(239));
  // Nine lines of 34 cells for rows 17 to 25, the first being the top border. The loops that show
  // and remove the box rely on this height.
  p.EditorHelpLines = {
      std::string("┌───────── Editor hjælp ─────────┐"_cp),
      std::string("│                                │"_cp),
      std::string("│ "_cp) + arrow + std::string(" / A2:        liniestart/slut │"_cp),
      std::string("│ Ctrl-b/Ctrl-e: tekststart/slut │"_cp),
      std::string("│ Ctrl-n:        indsæt linie    │"_cp),
      std::string("│ Ctrl-y:        slet linie      │"_cp),
      std::string("│ Ctrl-k y:      slet al tekst   │"_cp),
      std::string("│ F9/Ctrl-p:     stopmærke       │"_cp),
      std::string("└──────── F1: slet hjælp ────────┘"_cp),
  };
}

void draw_menu(Program& p) {
  const MenuRecord& m = p.current_menu();
  show_title(p, m.title);
  for (int i = 1; i <= m.count; ++i) {
    const MenuItem& item = m.item(i);
    p.console.console_goto(item.column, 3);
    if (i == m.current) reverse_colours(p);
    p.console.console_write(item.text);
    if (i == m.current) restore_colours(p);
    if (i < m.count) {
      // The blanks up to the next item overwrite what another menu left there. In the main menu
      // "Edit" starts in column 1 and its neighbour in 10, so 10 - 1 - 4 = 5 blanks follow,
      // written after the highlight has been switched off.
      const int gap = m.item(i + 1).column - item.column - static_cast<int>(item.text.size());
      if (gap > 0) p.console.console_write(std::string(static_cast<std::size_t>(gap), ' '));
    }
  }
}

void clear_menu_bar(Program& p) {
  p.console.console_goto(1, 3);
  set_colours(p, p.colours.BaseColours);
  p.console.console_clear_eol();
  show_title(p, "");
  restore_colours(p);
}

void show_title(Program& p, std::string_view name) {
  name = cut(name);
  // A title already shown is not drawn again. Code that wipes row 1 must therefore also reset
  // ShownTitle, or the same title will stay away.
  if (name == p.ShownTitle) return;
  p.ShownTitle = std::string(name);
  set_colours(p, p.colours.TitleColours);
  const std::string padded = name.empty() ? std::string() : " " + std::string(name) + " ";
  const int length = static_cast<int>(padded.size());
  // Centres the title on column 40 within a bar of 40 cells from column 21. "HOVEDMENU" is 11 long
  // with its blanks: lead is 40 - 5 - 21 = 14, trail 40 - 14 - 11 = 15, and the bar ends in column
  // 60. An empty name gives 19 and 21, a plain bar.
  const int lead = 40 - length / 2 - 21;
  const int trail = 40 - lead - length;
  p.console.console_goto(21, 1);
  if (lead > 0) p.console.console_write(std::string(static_cast<std::size_t>(lead), ' '));
  set_colours(p, {15, 0});
  p.console.console_write(padded);
  set_colours(p, p.colours.TitleColours);
  if (trail > 0) p.console.console_write(std::string(static_cast<std::size_t>(trail), ' '));
  restore_colours(p);
}

}  // namespace breko
