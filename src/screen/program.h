// The one object that holds all program-wide state. Every operation of the program takes it;
// tests build a fresh one on an in-memory console.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/source_file.h"
#include "core/source_text.h"
#include "core/assembly_result.h"
#include "core/machine_core.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "platform/recovery_file.h"

namespace breko {

struct ColourPair {
  int fg = 7;
  int bg = 0;
  constexpr ColourPair reversed() const { return {bg, fg}; }
  bool operator==(const ColourPair&) const = default;
};

struct ColourScheme {
  ColourPair BaseColours, PanelColours, TitleColours, HelpColours, DialogColours, ListColours,
      SelectColours, ErrorColours, ScreenColours;
  int ScreenFrameColour = 0;
  bool operator==(const ColourScheme&) const = default;
};

inline constexpr ColourScheme kColourDisplayScheme{
    {7, 0}, {7, 1}, {7, 4}, {0, 7}, {0, 7}, {0, 7}, {15, 0}, {4, 7}, {7, 2}, 6};
inline constexpr ColourScheme kMonochromeScheme{
    {7, 0}, {7, 0}, {0, 7}, {0, 7}, {0, 7}, {0, 7}, {7, 0}, {0, 7}, {7, 0}, 7};

struct MenuItem {
  std::string text;
  std::uint8_t column = 1;
  bool operator==(const MenuItem&) const = default;
};

struct MenuRecord {
  std::string title;
  std::uint8_t current = 1;  // 1..count
  std::uint8_t count = 0;
  std::array<MenuItem, 10> items{};  // items[0] is item 1
  const MenuItem& item(int n) const { return items[static_cast<std::size_t>(n - 1)]; }
  bool operator==(const MenuRecord&) const = default;
};

inline constexpr int kMainMenu = 1, kFileMenu = 2, kAssemblerMenu = 3, kResetMenu = 4;

enum class DisplayMode : std::uint8_t { kBin = 0, kSymb = 1, kDec = 2 };

struct OutputScreen {
  std::array<std::string, 7> lines{};  // lines[1..6]; lines[0] unused
  int next_line = 1;                    // 1..7; 7: all six are used
  bool operator==(const OutputScreen&) const = default;
};

struct DisplayState {
  DisplayMode mode = DisplayMode::kBin;
  int MemoryTop = 0;  // 0..224
  OutputScreen output;
  std::int32_t operand_mask = 255;
  // NibbleGlyphs[n]: the three codes that draw the four binary digits of n.
  std::array<std::string, 16> NibbleGlyphs{};
  std::array<GlyphBitmap, 16> GlyphSave{};  // the host's glyphs of codes 224..239
};

struct DialogFrame {
  std::string top, middle, bottom;
};

struct DialogFrames {
  DialogFrame input, list, message;
};

struct Program {
  Program(Console& c, Host& h, FileSystem& f, Printer& pr, RecoveryStore& r = no_recovery())
      : console(c), host(h), files(f), printer(pr), recovery(r) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Console& console;
  Host& host;
  FileSystem& files;
  Printer& printer;
  RecoveryStore& recovery;

  // Start-up, main screen and main loop.
  ColourScheme colours = kColourDisplayScheme;
  std::uint8_t DisplayKind = 2;
  std::string StartDirectory, CurrentDirectory;
  int CurrentMenu = kMainMenu;
  bool StepMode = false;
  // Run's speed in instructions per second, kept for the session; 0 is full speed, not paced
  // at all (commands/run_speed.h).
  int RunSpeed = 0;
  bool RunSpeedChanged = false;  // by "+" or "-", in Run or the main menu
  std::uint64_t RunSteps = 0;     // the instructions the last Run or Steprun carried out
  const std::string MemoryBlank = std::string(12, ' ');
  AssemblyResult assembly;  // of the last assembly
  // The text as it was when the last assembly without an error filled memory from it; none
  // while memory holds no code assembled from a text (at start, after Lager is cleared).
  std::optional<SourceText> AssembledText;

  // Menus.
  std::array<MenuRecord, 4> Menus{};
  std::string ShownTitle;
  MenuRecord& menu(int n) { return Menus[static_cast<std::size_t>(n - 1)]; }
  MenuRecord& current_menu() { return menu(CurrentMenu); }

  // Keys, status line and help line.
  std::uint8_t LastKey = 0;
  ColourPair remembered_colours;
  std::string HelpLineText;

  // Help boxes.
  bool InstructionHelpShown = false;
  bool EditorHelpShown = false;
  std::array<std::string, 9> EditorHelpLines{};  // rows 17..25

  // The machine and its display.
  MachineState machine;
  DisplayState display;

  // The source text and the editor's position in it.
  SourceText text;
  EditorView view;
  // The line a run marks with "<" in column 23 while it waits for the pupil (the line that
  // filled the word at P); -1 for none.
  int RunningLine = -1;
  // How the file the text was loaded from held it, for Save to write it back the same way.
  SourceForm text_form;
  // The text as it was last saved or loaded (the empty text at start), to tell whether the
  // text in the editor would be lost.
  SourceText SavedText;

  // Files.
  DialogFrames frames;
  std::string CurrentFileName;
  std::string LoadName;
};

// The text holds something the pupil wrote that no file holds: it is not blank and differs from
// the text last saved or loaded. (Typing a character and taking it away again is no change.)
inline bool text_unsaved(const Program& p) {
  return !is_blank_text(p.text) && !same_lines(p.text, p.SavedText);
}

}  // namespace breko
