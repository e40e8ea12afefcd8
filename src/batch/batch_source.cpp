#include "batch/batch_source.h"

#include <array>
#include <memory>
#include <ostream>

#include "batch/batch_report.h"
#include "core/assembly_run.h"
#include "core/file_names.h"
#include "core/source_file.h"
#include "platform/cp865.h"

namespace breko {

bool file_path(const std::string& typed, std::string& path) {
  path = cp865::from_utf8(typed);
  return cp865::to_utf8(path) == typed;
}

bool source_name(const std::string& typed, SourceName& name) {
  std::string cp865_name;
  if (!file_path(typed, cp865_name)) return false;
  // On this host "/" separates directories as well; the extension rule knows only "\".
  std::string dos_form = cp865_name;
  for (char& c : dos_form)
    if (c == '/') c = '\\';
  const std::string extension = default_extension(dos_form);
  name = {cp865_name + extension, shown_name(typed + extension)};
  return true;
}

namespace {

std::string joined(const std::array<std::string_view, 2>& lines) {
  return std::string(lines[0]) + ' ' + std::string(lines[1]);
}

}  // namespace

bool load_source(const SourceName& name, FileSystem& files, SourceText& text,
                 std::ostream& warnings, std::string& problem) {
  std::unique_ptr<TextReader> file;
  if (const int error = files.open_text_file(name.path, file); error != kDosOk) {
    problem = open_error_text(error);
    return false;
  }
  EditorView view;
  const SourceReadResult read = read_source_text(*file, text, view);
  file->close();  // a file only read from: its close cannot change what was read
  if (read.read_error) {
    problem = joined(read_problem_text(ReadProblem::kReadError));
    return false;
  }
  const auto warn = [&](ReadProblem met) {
    warnings << name.shown << ": " << cp865::to_utf8("advarsel: " + joined(read_problem_text(met)))
             << '\n';
  };
  if (read.too_long) warn(ReadProblem::kTooLong);
  if (read.long_lines) warn(ReadProblem::kLongLines);
  if (read.unknown_characters) warn(ReadProblem::kUnknownCharacters);
  return true;
}

ProgramFile read_program(const std::string& typed, FileSystem& files, std::ostream& warnings) {
  ProgramFile f;
  if (!source_name(typed, f.name)) {
    f.name.shown = shown_name(typed);
    f.problem = open_error_text(kDosInvalidName);
    return f;
  }
  if (!load_source(f.name, files, f.text, warnings, f.problem)) return f;
  f.assembly = assemble_text(f.text, f.machine);
  f.outcome = f.assembly.AssemblyStatus == kAssemblyOk ? ProgramFile::Outcome::kAssembled
                                                       : ProgramFile::Outcome::kNotAssembled;
  return f;
}

}  // namespace breko
