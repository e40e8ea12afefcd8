#include "app/batch.h"

#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "core/assembly_run.h"
#include "app/batch_options.h"
#include "app/batch_report.h"
#include "app/batch_run.h"
#include "core/source_file.h"
#include "core/file_names.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

bool is_batch_command(std::string_view word) { return word == "asm" || word == "run"; }

namespace {

// The file named on the command line, as it is opened and as it is named in messages.
struct SourceName {
  std::string path;   // CP865, for the file system
  std::string shown;  // UTF-8
};

// The typed name with the default extension that Load gives a name without one. False when the
// name holds a character the file system cannot name: dropping it would open another file.
bool source_name(const std::string& typed, SourceName& name) {
  const std::string cp865_name = cp865::from_utf8(typed);
  if (cp865::to_utf8(cp865_name) != typed) return false;
  // On this host "/" separates directories as well; the extension rule knows only "\".
  std::string dos_form = cp865_name;
  for (char& c : dos_form)
    if (c == '/') c = '\\';
  const std::string extension = default_extension(dos_form);
  name = {cp865_name + extension, typed + extension};
  return true;
}

void report_file_problem(std::ostream& err, std::string_view shown, std::string_view cp865_text) {
  err << shown << ": " << cp865::to_utf8(cp865_text) << '\n';
}

std::string joined(const std::array<std::string_view, 2>& lines) {
  return std::string(lines[0]) + ' ' + std::string(lines[1]);
}

// Reads the file into text as Load does. False, with the reason on err, when it could not be
// read; a text cut to Load's limits is read, with a warning.
bool load_source(const SourceName& name, FileSystem& files, SourceText& text, std::ostream& err) {
  std::unique_ptr<TextReader> file;
  if (const int error = files.open_text_file(name.path, file); error != kDosOk) {
    report_file_problem(err, name.shown, open_error_text(error));
    return false;
  }
  EditorView view;
  const SourceReadResult read = read_source_text(*file, text, view);
  file->close();  // a file only read from: its close cannot change what was read
  if (read.read_error) {
    report_file_problem(err, name.shown, joined(read_problem_text(ReadProblem::kReadError)));
    return false;
  }
  const auto warn = [&](ReadProblem problem) {
    report_file_problem(err, name.shown, "advarsel: " + joined(read_problem_text(problem)));
  };
  if (read.too_long) warn(ReadProblem::kTooLong);
  if (read.long_lines) warn(ReadProblem::kLongLines);
  return true;
}

int usage_error(std::ostream& err, const BatchCommand& c, std::span<const std::string> args) {
  err << "breko: " << c.error << '\n' << cp865::to_utf8("Prøv 'breko "_cp);
  if (!args.empty() && is_batch_command(args[0])) err << args[0] << ' ';
  err << "--help'.\n";
  return batch_status::kNoFile;
}

}  // namespace

int batch_main(std::span<const std::string> args, std::istream& in, std::ostream& out,
               std::ostream& err, FileSystem& files) {
  const BatchCommand command = parse_batch_arguments(args);
  if (command.kind == BatchCommand::Kind::kHelp) {
    out << cp865::to_utf8(batch_help_text());
    return batch_status::kStopped;
  }
  if (command.kind == BatchCommand::Kind::kUsageError) return usage_error(err, command, args);

  SourceName name;
  if (!source_name(command.file, name)) {
    report_file_problem(err, command.file, open_error_text(kDosInvalidName));
    return batch_status::kNoFile;
  }
  SourceText text;
  if (!load_source(name, files, text, err)) return batch_status::kNoFile;

  MachineState machine;
  const AssemblyResult assembly = assemble_text(text, machine);
  if (assembly.AssemblyStatus != kAssemblyOk) {
    err << assembly_error_report(name.shown, text, assembly);
    return batch_status::kAssemblyError;
  }
  if (command.kind == BatchCommand::Kind::kAssemble) {
    write_image(out, machine);
    return batch_status::kStopped;
  }
  const RunReport report = run_machine(machine, in, out, command.max_steps);
  out.flush();
  err << cp865::to_utf8(run_summary(report, machine, command.max_steps)) << '\n';
  return exit_status(report.end);
}

}  // namespace breko
