// Batch mode for teachers and scripts: a source file read as Load reads it, assembled as
// HurtigAssemblering assembles it on an empty machine, and then either its memory image listed
// ("asm") or the program run with IND and UD on standard input and output ("run").
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace breko {

// Exit statuses of batch_main.
namespace batch_status {
inline constexpr int kStopped = 0;          // asm: no error; run: ended in STOP
inline constexpr int kAssemblyError = 1;
inline constexpr int kNoFile = 2;           // the file cannot be read, or the command is wrong
inline constexpr int kStepLimit = 3;
inline constexpr int kInputEnded = 4;       // no line, or an empty one, for IND
inline constexpr int kDivisionByZero = 5;
}  // namespace batch_status

// True for the first argument of a batch command line: "asm" or "run".
bool is_batch_command(std::string_view word);

// args are the command line after the program name, beginning with "asm" or "run"; they are
// UTF-8, and so is everything written to out and err. IND reads its numbers from in, UD writes
// to out; the image goes to out, the messages and the summary of a run to err. Returns the exit
// status.
int batch_main(std::span<const std::string> args, std::istream& in, std::ostream& out,
               std::ostream& err, FileSystem& files);

}  // namespace breko
