// A pupil's program named on the command line: the file it names, read as Load reads it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/assembly_result.h"
#include "core/machine_core.h"
#include "core/source_text.h"
#include "platform/file_system.h"

namespace breko {

// The file named on the command line, as it is opened and as it is named in messages.
struct SourceName {
  std::string path;   // CP865, for the file system
  std::string shown;  // UTF-8, as shown_name shows it
};

// The typed name (UTF-8) with the default extension that Load gives a name without one. False
// when the name holds a character the file system cannot name: dropping it would open another
// file.
bool source_name(const std::string& typed, SourceName& name);

// A typed name of another file (no extension added) in the file system's CP865; false as above.
bool file_path(const std::string& typed, std::string& path);

// Reads the file into text as Load does. False, with the reason (CP865, as Load words it) in
// problem, when it could not be read; a text cut to Load's limits is read, with a warning
// "NAME: advarsel: ..." on warnings.
bool load_source(const SourceName& name, FileSystem& files, SourceText& text,
                 std::ostream& warnings, std::string& problem);

// A pupil's program as every batch command takes it: the typed name made a file name, the file
// read (load_source) and assembled.
struct ProgramFile {
  enum class Outcome : std::uint8_t { kAssembled, kUnreadable, kNotAssembled };
  Outcome outcome = Outcome::kUnreadable;
  SourceName name;      // name.shown as messages name the file, a name that cannot be included
  std::string problem;  // kUnreadable: why, in CP865 as Load words it
  SourceText text;
  AssemblyResult assembly;
  MachineState machine;  // kAssembled: the program
};
ProgramFile read_program(const std::string& typed, FileSystem& files, std::ostream& warnings);

}  // namespace breko
