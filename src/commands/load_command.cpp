// Load: reads a source file into the editor. A plain name opens that file, a name with wild
// cards lists the matches to choose from, and a name ending in "\" or ":" changes directory
// and asks again.
#include <memory>

#include "screen/editor_column.h"
#include "commands/file_command_steps.h"
#include "commands/file_list.h"
#include "core/source_file.h"
#include "screen/dialogs.h"
#include "core/file_names.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr std::string_view kLoadTitle = "Load filnavn:";
constexpr std::string_view kLoadCommand = " Load";
constexpr std::string_view kFirstMask = "*.BRK";

// What one try with the dialog's text came to.
struct Attempt {
  enum Kind { kOpened, kOpenFailed, kChangeDirectory, kNoChoice } kind = kNoChoice;
  int error = kDosOk;                // kOpenFailed: the file system's number
  std::string path;                  // the path opened, or the directory to change to + "\"
  bool listed = false;               // the list box was opened
  std::unique_ptr<TextReader> file;  // kOpened
};

// Makes the drive and root forms end in a "\" more, which the change of directory takes off
// again: "A:" then names drive A's current directory, "\" and "A:\" the root.
void complete_directory_form(std::string& name) {
  const std::size_t typed = name.size();
  if (name.back() == ':' || name == "\\") name += '\\';
  if (typed == 3 && name[1] == ':' && name[2] == '\\') name += '\\';
}

void open_for_reading(Program& p, Attempt& a) {
  const int error = p.files.open_text_file(a.path, a.file);
  a.kind = error == kDosOk ? Attempt::kOpened : Attempt::kOpenFailed;
  a.error = error;
}

void aim_at(Program& p, Attempt& a, std::string path) {
  a.path = std::move(path);
  if (!a.path.empty() && a.path.back() == '\\')
    a.kind = Attempt::kChangeDirectory;
  else
    open_for_reading(p, a);
}

Attempt try_name(Program& p, FileList& list) {
  Attempt a;
  std::string& name = p.LoadName;
  const bool wild = dos::has_wild_card(name);
  complete_directory_form(name);
  if (name.back() == '\\') {
    a.path = name;
    a.kind = Attempt::kChangeDirectory;
    return a;
  }
  const std::string full = name + default_extension(name);
  if (!wild) {
    a.path = full;
    open_for_reading(p, a);
    return a;
  }
  collect_file_list(p, list, full, true);
  show_help_line(p, "ESC: exit");
  int chosen = -1;
  if (list.last >= 0) {
    open_list_dialog(p, full);
    a.listed = true;
    chosen = select_from_file_list(p, list);
  } else {
    show_no_files_box(p);
    close_message_box(p);
  }
  if (chosen < 0) return a;  // kNoChoice
  // The entry is kept whole with its directory, so that a long path opens what it names.
  aim_at(p, a, split_path(name).directory + list.entries[static_cast<std::size_t>(chosen)]);
  return a;
}

// After the list box's closer, which blanks row 6 from column 1: the dialog covers the row
// only from column 3, so the editor's first line is drawn again beneath it.
void open_dialog_again(Program& p) {
  select_editor_area(p);
  redraw_editor_line(p, 0);
  full_screen_window(p);
  open_input_dialog(p, kLoadTitle);
}

void reopen_dialog(Program& p) {
  open_dialog_again(p);
  show_exit_help(p, kLoadCommand);
}

// From a message box over the dialog back to its field; a name chosen from the list leaves the
// list box to clear as well.
void back_to_field(Program& p, bool listed) {
  close_message_box(p);
  if (listed) {
    close_list_dialog(p);
    open_dialog_again(p);
  }
  show_exit_help(p, kLoadCommand);
}

// Before a file takes the place of a text that no file holds, the pupil says so: j goes on;
// n or ESC keep the text (the box stays open for back_to_field to close).
bool may_replace_text(Program& p) {
  if (!text_unsaved(p)) return true;
  clear_help_line(p);
  open_message_box(p, "", "Teksten er ikke gemt.", "Hent alligevel? (j/n)", "", false);
  if (!ask_yes_no(p, true)) return false;
  close_message_box(p);
  return true;
}

void report_read_problem(Program& p, ReadProblem problem) {
  const auto [text2, text3] = read_problem_text(problem);
  clear_help_line(p);
  clear_status(p);
  show_error_box(p, text2, text3, " Tryk på ESC "_cp);
  close_message_box(p);
  show_exit_help(p, kLoadCommand);
}

// Reads the opened file into the editor; true when it was read without error.
bool read_opened_file(Program& p, TextReader& file, const std::string& path) {
  close_list_dialog(p);
  close_input_dialog(p);
  p.console.console_goto(1, 4);
  p.console.console_clear_eol();
  write_at(p, 1, 4, "Loading");
  // The file is read aside and takes the editor's place only when it was read whole: a disk
  // failing halfway must not cost the pupil the program in the editor.
  SourceText read_text;
  EditorView read_view;
  const SourceReadResult read = read_source_text(file, read_text, read_view);
  if (!read.read_error) {
    p.text = read_text;  // with no stop marks
    p.view = read_view;
    // Memory was not assembled from this text: no line of it filled a cell.
    p.assembly.lines = {};
    p.text_form = read.form;
  }
  select_editor_area(p);
  redraw_editor_from(p, 0);
  full_screen_window(p);
  file.close();  // nothing more comes from it: how it closes cannot change what was read
  if (read.read_error) {
    report_read_problem(p, ReadProblem::kReadError);
    return false;
  }
  p.CurrentFileName = remembered_file_name(path);
  p.SavedText = p.text;
  clear_status(p);
  if (read.too_long) report_read_problem(p, ReadProblem::kTooLong);
  if (read.long_lines) report_read_problem(p, ReadProblem::kLongLines);
  if (read.unknown_characters) report_read_problem(p, ReadProblem::kUnknownCharacters);
  return true;
}

}  // namespace

void load_command(Program& p) {
  clear_menu_bar(p);
  show_title(p, "LOAD");
  show_exit_help(p, kLoadCommand);
  open_input_dialog(p, kLoadTitle);
  bool loaded = false;
  p.LoadName = kFirstMask;
  FileList list;
  name_field_loop(p, p.LoadName, NameLetters::kUpperCase, FieldColours::kKept, [&] {
    Attempt a = try_name(p, list);
    full_screen_window(p);
    if (a.kind == Attempt::kOpened) {
      if (!may_replace_text(p)) {
        a.file->close();
        back_to_field(p, a.listed);
        return false;
      }
      loaded = read_opened_file(p, *a.file, a.path);
      return true;
    }
    if (a.kind == Attempt::kChangeDirectory) {
      a.path.pop_back();
      if (change_to_directory(p, a.path)) {
        close_list_dialog(p);
        clear_status(p);
      } else {
        clear_help_line(p);
        show_error_box(p, "Kan ikke finde directory", " Tryk på ESC "_cp, "");
        close_list_dialog(p);
      }
      reopen_dialog(p);
      p.LoadName = kFirstMask;
    } else if (a.kind == Attempt::kNoChoice) {
      close_list_dialog(p);
      reopen_dialog(p);
    } else if (a.error == kDosFileNotFound || a.error == kDosPathNotFound) {
      if (a.error == kDosFileNotFound) clear_help_line(p);
      show_error_box(p, open_error_text(a.error), " Tryk på ESC "_cp, "");
      close_list_dialog(p);
      reopen_dialog(p);
    } else {
      clear_help_line(p);
      show_error_box(p, open_error_text(a.error), " Tryk på ESC "_cp, "");
      back_to_field(p, a.listed);
    }
    return false;
  });
  close_input_dialog(p);
  if (loaded) {
    clear_help_line(p);
    p.CurrentMenu = kMainMenu;
    clear_status(p);
  } else {
    show_help_line(p, kBackToMainMenuHelp);
  }
}

}  // namespace breko
