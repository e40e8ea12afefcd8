// The whole program fed long streams of random keys, on real files in a temporary tree, with
// a disk and a printer that fail now and then. Nothing may crash, hang or throw, the program's
// state must stay whole at every key wait and after every command, and the files must stay
// whole source files.
#include "reliability/random_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/editor_column.h"
#include "screen/help_boxes.h"
#include "app/main_loop.h"
#include "screen/screen.h"
#include "reliability/confined_file_system.h"
#include "reliability/program_invariants.h"
#include "reliability/round_trip.h"
#include "reliability/source_file_bytes.h"
#include "support/failing_file_system.h"
#include "support/printer_double.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "support/temp_directory.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;
using Op = FailingFileSystem::Operation;

constexpr long kKeysPerSeed = 50'000;

// The rows that stand for the program's state whatever command ran last: the frame lines, the
// editor column, the machine panels and the display-mode row. The rows above and row 24 are
// the commands' own (title, menu bar, status, help line).
constexpr int kStateTopRow = 5, kStateBottomRow = 23;

std::vector<Cell> state_rows(const Console& console) {
  std::vector<Cell> cells;
  for (int y = kStateTopRow; y <= kStateBottomRow; ++y)
    for (int x = 1; x <= kColumns; ++x) cells.push_back(console.cell(x, y));
  return cells;
}

// Ends a session at the first broken rule; the failure is recorded already.
struct Broken {};

// Program after program on one stream of keys and one tree of files, each program fresh from
// its start-up, until the keys run out.
class Session {
 public:
  explicit Session(std::uint32_t seed) : seed_(seed), keys_(seed, kKeysPerSeed) {
    const fs::path examples = fs::path(BREKO_SOURCE_DIR) / "examples";
    for (const auto& entry : fs::directory_iterator(examples))
      if (entry.path().extension() == ".BRK")
        fs::copy_file(entry.path(), tree_.path() / entry.path().filename());
    tree_.put("KURSUS/OPGAVE.BRK", source_file({"      HENT X", "      STOP"}));
    tree_.put("GAMMEL.BRC", source_file({"X = 1"}));
    tree_.put("DYB/DYBERE/INDE.BRK", source_file({"      UD X", "X = -1"}));
    // Files a pupil may have from elsewhere: a Danish name, a long host name, an empty file,
    // one too long with long lines, bare LF line ends and a Ctrl-Z.
    tree_.put("\u00d8VELSE.BRK", source_file({"; \u00f8velse"}));
    // A teacher's exercise from a modern editor: UTF-8 with LF, a sign the code page lacks.
    tree_.put("OPGAVE8.BRK", "; \u00f8velse \u20ac 5\nl\u00f8kke: HENT \u00e6ble\n  HOP L\u00d8KKE\n"
                             "\u00c6BLE = 1\n");
    tree_.put("EN_MEGET_LANG_FILNAVN_SOM_INGEN_DOS_NAVN_ER_MEN_ET_NAVN_FRA_VAERTEN.BRK",
              source_file({"      STOP"}));
    tree_.put("TOM.BRK", "");
    std::string too_long;
    for (int i = 0; i < 230; ++i)
      too_long += "LINIE " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), '=') + "\n";
    tree_.put("FOR_LANG.BRK", too_long + "\x1A");
    for (const auto& entry : fs::recursive_directory_iterator(tree_.path()))
      if (entry.is_regular_file())
        seeded_[entry.path()] = tree_.bytes_of(fs::relative(entry.path(), tree_.path()));
  }

  void run() {
    try {
      while (run_one_program()) check_files();
      check_files();
    } catch (const Broken&) {
    }
  }

  int programs() const { return programs_; }

 private:
  // True when the program ended and the keys go on.
  bool run_one_program() {
    HostFileSystem host_files(tree_.path());
    ConfinedFileSystem confined(host_files);
    FailingFileSystem files(confined);
    // Every program meets a failing disk somewhere, a different step each time.
    const int n = programs_ + 1;
    files.fail(Op::kWrite, 3 + n % 5, kDosWriteFault);
    files.fail(Op::kRead, 5 + n % 7, kDosReadFault);
    files.fail(Op::kCreate, 2 + n % 3, kDosAccessDenied);
    files.fail(Op::kOpen, 3 + n % 4, kDosGeneralFailure);
    files.fail(Op::kFindFirst, 4 + n % 6, kDosGeneralFailure);
    files.fail(Op::kCloseWritten, 2 + n % 4, kDosWriteFault);
    files.fail(Op::kChangeDirectory, 2 + n % 3, kDosPathNotFound);
    PrinterDouble printer;
    printer.failing_sends = {4, 9 + n % 11, 30};
    printer.finish_failures = 1;

    Console console(keys_);
    TestHost host(console);
    Program p(console, host, files, printer);
    // The hook looks at this program, which ends with this call however it ends.
    struct Unhook {
      RandomKeys& keys;
      ~Unhook() { keys.on_wait = nullptr; }
    } unhook{keys_};
    ++programs_;
    try {
      start_up(p);
      // From the main screen on; the title screen waits before the state exists.
      keys_.on_wait = [&] { check(p, "at a key wait"); };
      // The main loop, with a look at the state after every command.
      draw_menu(p);
      for (;;) {
        key_loop(p);
        dispatch(p);
        check(p, "after a command");
        check_round_trip(p);
        check_screen(p);
        draw_menu(p);
      }
    } catch (const ProgramEnded& e) {
      // Afslut, or a break while the start-up still checks for one.
      if (e.code != 0 && e.code != kBreakExitCode)
        fail("the program ended with " + std::to_string(e.code));
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  void check(const Program& p, std::string_view when) {
    if (const std::string problem = program_problem(p); !problem.empty())
      fail(std::string(when) + ": " + problem);
    if (row_text(p.console, 4).find("Programmeringsfejl") != std::string::npos)
      fail(std::string(when) + ": " + row_text(p.console, 4));
  }

  // A text saved and loaded again is the same text: each text a command left is saved aside
  // with Save's writer, in the form Save would write it, and read back with Load's reader.
  void check_round_trip(const Program& p) {
    if (same_lines(p.text, round_tripped_)) return;
    round_tripped_ = p.text;
    if (const std::string problem =
            round_trip_problem(aside_files_, "RUNDTUR.BRK", p.text, p.text_form);
        !problem.empty())
      fail("saved and loaded again: " + problem);
  }

  // A command leaves the whole screen as the window and no cursor, and the main screen as
  // drawing it afresh from the program's state gives it: every box it opened was closed
  // without a trace, and everything it changed was drawn.
  void check_screen(Program& p) {
    if (!(p.console.console_window_corners() == WindowCorners{}))
      fail("a command left a window smaller than the screen");
    if (p.console.screen().cursor_visible) fail("a command left the cursor showing");
    const std::vector<Cell> left = state_rows(p.console);
    const std::string left_text =
        region_text(p.console, 1, kStateTopRow, kColumns, kStateBottomRow);
    p.ShownTitle.clear();  // the title bar is drawn again too
    draw_main_screen(p);
    select_editor_area(p);
    redraw_editor_from(p, 0);
    full_screen_window(p);
    if (p.InstructionHelpShown) show_instruction_help(p);
    if (state_rows(p.console) != left)
      fail("the screen a command left differs from the screen drawn afresh:\n" + left_text +
           "\ndrawn afresh:\n" +
           region_text(p.console, 1, kStateTopRow, kColumns, kStateBottomRow));
  }

  // Every source file the program wrote is whole: lines of 22 characters and CR LF. No
  // temporary of a save is left behind, whatever failed and wherever the keys ran out.
  void check_files() {
    for (const auto& entry : fs::recursive_directory_iterator(tree_.path())) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".breko-")) fail("a save left " + name + " behind");
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      if (const auto seeded = seeded_.find(entry.path());
          seeded != seeded_.end() && seeded->second == bytes)
        continue;  // as it was put there
      if (!is_whole_source_file(bytes)) fail(name + " is no whole source file");
    }
  }

  [[noreturn]] void fail(const std::string& what) {
    ADD_FAILURE() << "seed " << seed_ << ", program " << programs_ << ", "
                  << kKeysPerSeed - keys_.keys_left() << " keys in: " << what
                  << "\n  the last keys: " << keys_.recent_keys();
    throw Broken{};
  }

  std::uint32_t seed_;
  TempDirectory tree_;
  std::map<fs::path, std::string> seeded_;  // the files put there, with their bytes
  TempDirectory aside_;                      // where the round trip's file goes
  HostFileSystem aside_files_{aside_.path()};
  SourceText round_tripped_;                 // the text the round trip last took
  RandomKeys keys_;
  int programs_ = 0;
};

class RandomKeysTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomKeysTest, TheProgramStaysWholeWhateverIsTyped) {
  Session session(GetParam());
  session.run();
  EXPECT_GE(session.programs(), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeysTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
}  // namespace breko::testing
