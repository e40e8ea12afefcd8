// A pupil's program named on the command line: the file it names, read as Load reads it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/assembly_result.h"
#include "core/machine_core.h"
#include "core/source_text.h"
#include "core/symbol_table.h"
#include "platform/file_system.h"

namespace breko {

// The file named on the command line, as it is opened and as it is named in messages.
struct SourceName {
  std::string path;   // CP865, for the file system; the host's own bytes when `host`
  std::string shown;  // UTF-8, as shown_name shows it
  // The name holds what CP865 cannot spell (a euro sign, an emoji, a Latin-1 byte): the file is
  // opened by the host name the shell gave, since dropping the character would open another.
  bool host = false;
};

// The typed name (UTF-8) with the default extension that Load gives a name without one.
void source_name(const std::string& typed, SourceName& name);

// A typed name of another file (no extension added) in the file system's CP865; false as above.
bool file_path(const std::string& typed, std::string& path);

// Reads the file into text as Load does. False, with the reason (CP865, as Load words it) in
// problem, when it could not be read; a text cut to Load's limits is read, with a warning
// ("advarsel: ...", UTF-8) for each thing Load warns of.
bool load_source(const SourceName& name, FileSystem& files, SourceText& text,
                 std::vector<std::string>& warnings, std::string& problem);

// A pupil's program as every batch command takes it: the typed name made a file name, the file
// read (load_source) and assembled.
struct ProgramFile {
  // kEmpty: assembled, but not one instruction in it.
  enum class Outcome : std::uint8_t { kAssembled, kUnreadable, kNotAssembled, kEmpty };
  Outcome outcome = Outcome::kUnreadable;
  SourceName name;      // name.shown as messages name the file, a name that cannot be included
  std::string problem;  // kUnreadable: why, in CP865 as Load words it
  SourceText text;
  AssemblyResult assembly;
  MachineState machine;  // kAssembled: the program
  int code_cells = 0;    // kAssembled: the cells 0.. that hold its instructions
  SymbolTable symbols;   // kAssembled: its labels and variables
  std::vector<std::string> warnings;  // Load's, as load_source words them
};
// What a program without an instruction is told.
inline constexpr std::string_view kEmptyProgramText = "programmet er tomt: ingen ordrer";

// The warnings also go to `warnings`, each as "NAME: advarsel: ...".
ProgramFile read_program(const std::string& typed, FileSystem& files, std::ostream& warnings);

// The names the command line gives, a folder standing for every .BRK file in it (in the order
// a listing shows them). A folder without one is left as it is, to be reported.
std::vector<std::string> expand_folders(std::span<const std::string> typed, FileSystem& files);
// True when the typed name is a folder.
bool is_folder(const std::string& typed, FileSystem& files);

}  // namespace breko
