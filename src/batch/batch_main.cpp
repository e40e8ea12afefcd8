#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "batch/batch.h"
#include "batch/batch_options.h"
#include "batch/batch_report.h"
#include "batch/batch_run.h"
#include "batch/batch_source.h"
#include "batch/batch_test.h"
#include "batch/batch_listing.h"
#include "batch/batch_trace.h"
#include "core/assembly_run.h"
#include "core/source_file.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

bool is_batch_command(std::string_view word) {
  return word == "asm" || word == "run" || word == "test";
}

int worse_status(int a, int b) {
  const auto rank = [](int status) {
    switch (status) {
      case batch_status::kStopped:
        return 0;
      case batch_status::kStepLimit:
        return 1;
      case batch_status::kInputEnded:
        return 2;
      case batch_status::kDivisionByZero:
        return 3;
      case batch_status::kCaseFailed:
        return 4;
      case batch_status::kAssemblyError:
        return 5;
      default:
        return 6;
    }
  };
  return rank(b) > rank(a) ? b : a;
}

namespace {

int usage_error(std::ostream& err, const BatchCommand& c, std::span<const std::string> args) {
  err << "breko: " << c.error << '\n' << cp865::to_utf8("Prøv 'breko "_cp);
  if (!args.empty() && is_batch_command(args[0])) err << args[0] << ' ';
  err << "--help'.\n";
  return batch_status::kNoFile;
}

class StreamTrace final : public TraceSink {
 public:
  explicit StreamTrace(std::ostream& to) : to_(to) {}
  bool line(std::string_view text) override {
    to_ << text << '\n';
    return !to_.fail();
  }

 private:
  std::ostream& to_;
};

class FileTrace final : public TraceSink {
 public:
  explicit FileTrace(TextWriter& file) : file_(file) {}
  bool line(std::string_view text) override { return file_.write_line(text) == kDosOk; }

 private:
  TextWriter& file_;
};

// One program read and assembled; the status says what went wrong, with the message on err.
// An empty program is no error to list, but one to run: it would only loop through empty cells.
int assemble_program(const std::string& typed, FileSystem& files, std::ostream& err,
                     ProgramFile& program, bool to_run) {
  program = read_program(typed, files, err);
  switch (program.outcome) {
    case ProgramFile::Outcome::kAssembled:
      break;
    case ProgramFile::Outcome::kUnreadable:
      report_file_problem(err, program.name.shown, program.problem);
      return batch_status::kNoFile;
    case ProgramFile::Outcome::kNotAssembled:
      err << assembly_error_report(program.name.shown, program.text, program.assembly);
      return batch_status::kAssemblyError;
    case ProgramFile::Outcome::kEmpty:
      if (!to_run) break;
      err << program.name.shown << ": " << kEmptyProgramText << '\n';
      return batch_status::kAssemblyError;
  }
  return batch_status::kStopped;
}

// The trace of a run, when one was asked for: standard error or a file created for it.
class Trace {
 public:
  // False, with the message on err, when the file cannot be created.
  bool open(const BatchCommand& c, FileSystem& files, std::ostream& err) {
    if (!c.trace) return true;
    shown_ = shown_name(*c.trace);
    if (*c.trace == kTraceToStandardError) {
      sink_ = std::make_unique<StreamTrace>(err);
      return true;
    }
    std::string path;
    if (!file_path(*c.trace, path)) {
      report_file_problem(err, shown_, open_error_text(kDosInvalidName));
      return false;
    }
    for (const std::string& typed : c.files) {
      SourceName program;
      source_name(typed, program);
      if (!program.host && files.same_file(path, program.path)) {
        report_file_problem(err, shown_, "Sporet ville skrive over et af programmerne"_cp);
        return false;
      }
    }
    if (const int error = files.create_text_file(path, file_); error != kDosOk) {
      // Load's words for a name that cannot be, Save's for a file that cannot be written.
      const bool bad_name = error == kDosPathNotFound || error == kDosInvalidName;
      report_file_problem(err, shown_,
                          bad_name ? open_error_text(error) : "Fejl ved skrivning på fil"_cp);
      return false;
    }
    sink_ = std::make_unique<FileTrace>(*file_);
    return true;
  }
  TraceSink* sink() { return sink_.get(); }
  // False, with the message on err, when the file could not be completed.
  bool close(std::ostream& err) {
    if (!file_ || file_->close() == kDosOk) return true;
    report_file_problem(err, shown_, "Fejl under skrivning på fil"_cp);
    return false;
  }

 private:
  std::string shown_;
  std::unique_ptr<TextWriter> file_;
  std::unique_ptr<TraceSink> sink_;
};

// Each file's result is headed by its name, as its messages name it, when there are several.
void head(const BatchCommand& c, std::size_t index, std::ostream& to) {
  if (c.files.size() < 2) return;
  SourceName name;
  if (index > 0) to << '\n';
  source_name(c.files[index], name);
  to << name.shown << ":\n";
}

int assemble_files(const BatchCommand& c, std::ostream& out, std::ostream& err, FileSystem& files) {
  int status = batch_status::kStopped;
  for (std::size_t i = 0; i < c.files.size() && !out.fail(); ++i) {
    head(c, i, out);
    out.flush();  // the heading before any message about the file
    ProgramFile program;
    const int file_status = assemble_program(c.files[i], files, err, program, false);
    if (file_status == batch_status::kStopped) {
      if (c.listing)
        write_listing(out, program);
      else
        write_image(out, program.machine);
    }
    out.flush();
    status = worse_status(status, file_status);
  }
  return status;
}

int run_files(const BatchCommand& c, ByteSource& in, std::ostream& out, std::ostream& err,
              FileSystem& files) {
  Trace trace;
  if (!trace.open(c, files, err)) return batch_status::kNoFile;
  SharedInput input(in, c.files.size() > 1);
  int status = batch_status::kStopped;
  for (std::size_t i = 0; i < c.files.size() && !out.fail(); ++i) {
    head(c, i, out);
    out.flush();
    ProgramFile program;
    int file_status = assemble_program(c.files[i], files, err, program, true);
    MachineState& machine = program.machine;
    const SourceName& name = program.name;
    if (file_status == batch_status::kStopped) {
      StreamIo io(input, out);
      TraceSink* sink = trace.sink();
      if (sink != nullptr && c.files.size() > 1 && !sink->line(name.shown + ":")) {
        status = worse_status(status, batch_status::kNoFile);
        break;  // closing the trace tells why
      }
      const RunReport report = sink != nullptr ? trace_machine(machine, io, c.max_steps, *sink,
                                                               program.assembly.lines)
                                               : run_machine(machine, io, c.max_steps);
      out.flush();
      if (c.files.size() > 1) err << name.shown << ": ";
      err << cp865::to_utf8(run_summary(report, machine, c.max_steps)) << '\n';
      file_status = exit_status(report.end);
      if (report.end == RunEnd::kInputFailed)
        err << cp865::to_utf8("breko: Fejl under læsning af standard-input\n"_cp);
      if (report.end == RunEnd::kTraceFailed) {
        status = worse_status(status, file_status);
        break;  // the next programs' traces would be lost as well
      }
    }
    status = worse_status(status, file_status);
  }
  if (!trace.close(err)) status = worse_status(status, batch_status::kNoFile);
  return status;
}

}  // namespace

int batch_main(std::span<const std::string> args, ByteSource& in, std::ostream& out,
               std::ostream& err, FileSystem& files) {
  BatchCommand command = parse_batch_arguments(args);
  command.files = expand_folders(command.files, files);
  int status = batch_status::kStopped;
  switch (command.kind) {
    case BatchCommand::Kind::kHelp:
      out << cp865::to_utf8(batch_help_text());
      break;
    case BatchCommand::Kind::kUsageError:
      return usage_error(err, command, args);
    case BatchCommand::Kind::kAssemble:
      status = assemble_files(command, out, err, files);
      break;
    case BatchCommand::Kind::kRun:
      status = run_files(command, in, out, err, files);
      break;
    case BatchCommand::Kind::kTest:
      status = test_files(command, in, out, err, files);
      break;
  }
  // What was written is checked once it has all been handed on: a full disk or a closed stream
  // shows only then, and lost output must never pass for a normal end.
  if (out.flush().fail()) {
    err << cp865::to_utf8("breko: Fejl under skrivning på standard-output\n"_cp);
    status = worse_status(status, batch_status::kNoFile);
  }
  if (err.flush().fail()) status = worse_status(status, batch_status::kNoFile);
  return status;
}

int batch_main_on_standard_streams(std::span<const std::string> args, FileSystem& files) {
  occupy_closed_standard_descriptors();
  DescriptorSource in(0);
  return batch_main(args, in, std::cout, std::cerr, files);
}

}  // namespace breko
