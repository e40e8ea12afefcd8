/*
 * Turns a typed program name into source text and, through read_program, into an assembled
 * program. source_name settles the path to open and the name to show, load_source opens and reads
 * the file, and read_program assembles the text and records the outcome. is_folder and
 * expand_folders share one directory search, which tells a folder from a file and lists its
 * programs.
 */
#include "batch/batch_source.h"

#include <array>
#include <memory>
#include <ostream>

#include "batch/batch_report.h"
#include "core/assembly_run.h"
#include "core/file_names.h"
#include "core/source_file.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

bool file_path(const std::string& typed, std::string& path) {
  // Converted there and back: a character that CP865 cannot spell does not survive the round trip,
  // and the two texts differ. path is filled in even then, so the result must be looked at before
  // path is used.
  path = cp865::from_utf8(typed);
  return cp865::to_utf8(path) == typed;
}

void source_name(const std::string& typed, SourceName& name) {
  std::string cp865_name;
  if (!file_path(typed, cp865_name)) {
    // Load's rule on the host's bytes: no "." in the last component, ".BRK" is added.
    const std::size_t slash = typed.rfind('/');
    // The search starts after the last slash, so a dot in a folder's name does not count:
    // "uge.1/€" gets ".BRK", "€.txt" is left alone.
    const bool bare = typed.find('.', slash == std::string::npos ? 0 : slash + 1) ==
                      std::string::npos;
    const std::string extension = bare ? ".BRK" : "";
    name = {typed + extension, shown_name(typed + extension), true};
    return;
  }
  // On this host "/" separates directories as well; the extension rule knows only "\".
  std::string dos_form = cp865_name;
  for (char& c : dos_form)
    if (c == '/') c = '\\';
  const std::string extension = default_extension(dos_form);
  // Only the extension comes from the backslash form; the path keeps its slashes as typed. The
  // assignment also sets host back to false.
  name = {cp865_name + extension, shown_name(typed + extension)};
}

namespace {

std::string joined(const std::array<std::string_view, 2>& lines) {
  return std::string(lines[0]) + ' ' + std::string(lines[1]);
}

}  // namespace

bool load_source(const SourceName& name, FileSystem& files, SourceText& text,
                 std::vector<std::string>& warnings, std::string& problem) {
  std::unique_ptr<TextReader> file;
  const int error =
      name.host ? files.open_host_file(name.path, file) : files.open_text_file(name.path, file);
  if (error != kDosOk) {
    problem = open_error_text(error);
    return false;
  }
  EditorView view;
  const SourceReadResult read = read_source_text(*file, text, view);
  file->close();  // a file only read from: its close cannot change what was read
  // A read error returns before the warnings, so a caller never gets both a problem and new
  // warnings.
  if (read.read_error) {
    problem = joined(read_problem_text(ReadProblem::kReadError));
    return false;
  }
  const auto warn = [&](ReadProblem met) {
    warnings.push_back(cp865::to_utf8("advarsel: " + joined(read_problem_text(met))));
  };
  if (read.too_long) warn(ReadProblem::kTooLong);
  if (read.long_lines) warn(ReadProblem::kLongLines);
  if (read.unknown_characters) warn(ReadProblem::kUnknownCharacters);
  return true;
}

ProgramFile read_program(const std::string& typed, FileSystem& files, std::ostream& warnings) {
  ProgramFile f;
  source_name(typed, f.name);
  // Asked before the file is opened, and the name is shown again as typed, without the extension
  // source_name may have added.
  if (is_folder(typed, files)) {
    f.name.shown = shown_name(typed);
    f.problem = "er en mappe uden .BRK-filer";
    return f;
  }
  const bool read = load_source(f.name, files, f.text, f.warnings, f.problem);
  for (const std::string& w : f.warnings) warnings << f.name.shown << ": " << w << '\n';
  if (!read) return f;
  AssemblyState placed;
  f.assembly = assemble_text(f.text, f.machine, &placed, &f.symbols);
  f.code_cells = placed.next_code;
  // Both returns above leave outcome at its initial kUnreadable; from here on the text has been
  // read.
  if (f.assembly.AssemblyStatus != kAssemblyOk)
    f.outcome = ProgramFile::Outcome::kNotAssembled;
  else if (f.code_cells == 0)
    f.outcome = ProgramFile::Outcome::kEmpty;
  else
    f.outcome = ProgramFile::Outcome::kAssembled;
  return f;
}

namespace {

// The .BRK files of the folder the typed name names (CP865 names); false when it names none.
bool folder_programs(const std::string& typed, FileSystem& files, std::vector<std::string>& found) {
  std::string path;
  if (!file_path(typed, path)) return false;
  FileSearch search;
  DirEntry entry;
  int error = files.find_first(path + "/*.BRK", 0, search, entry);
  // kDosNoMoreFiles still means a folder, one without programs; other errors mean that the name is
  // none.
  if (error != kDosOk && error != kDosNoMoreFiles) return false;
  // A file's name with "/*.BRK" after it names no folder either.
  FileSearch itself;
  DirEntry self;
  if (files.find_first(path, dos::kDirectory, itself, self) == kDosOk &&
      (self.attributes & dos::kDirectory) == 0)
    return false;
  // find_first has already filled entry, so each round stores a name before it asks for the next.
  for (; error == kDosOk; error = files.find_next(search, entry)) found.push_back(entry.name);
  return true;
}

}  // namespace

bool is_folder(const std::string& typed, FileSystem& files) {
  std::vector<std::string> found;
  return folder_programs(typed, files, found);
}

std::vector<std::string> expand_folders(std::span<const std::string> typed, FileSystem& files) {
  std::vector<std::string> names;
  for (const std::string& t : typed) {
    std::vector<std::string> found;
    if (!folder_programs(t, files, found) || found.empty()) {
      names.push_back(t);
      continue;
    }
    // "hold1" and "hold1/" both give "hold1/A.BRK", with one slash.
    const std::string folder = t.ends_with('/') ? t : t + '/';
    for (const std::string& name : found) names.push_back(folder + cp865::to_utf8(name));
  }
  return names;
}

}  // namespace breko
