// Batch mode for teachers and scripts: source files read as Load reads them, assembled as
// HurtigAssemblering assembles them on an empty machine, and then their memory images listed
// ("asm"), the programs run with IND and UD on standard input and output ("run"), or run against
// a file of test cases ("test"). An application of its own beside app/, on core and platform
// alone: main.cpp hands it the command lines it takes before any frontend opens.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_input.h"
#include "platform/file_system.h"

namespace breko {

// Exit statuses of batch_main.
namespace batch_status {
inline constexpr int kStopped = 0;          // asm: no error; run: ended in STOP; test: all passed
inline constexpr int kAssemblyError = 1;    // test: an error in the file of cases
// A file cannot be read or written, standard input cannot be read or standard output written,
// or the command is wrong.
inline constexpr int kNoFile = 2;
inline constexpr int kStepLimit = 3;
inline constexpr int kInputEnded = 4;       // no line, or an empty one, for IND
inline constexpr int kDivisionByZero = 5;
inline constexpr int kCaseFailed = 6;       // test: a case did not pass
}  // namespace batch_status

// The worse of two statuses, for a command line of several files: what could not be read or
// written (2) before an assembly error (1), before the ways a run or a test goes wrong (6, 5,
// 4, 3), before success.
int worse_status(int a, int b);

// True for the first argument of a batch command line: "asm", "run" or "test".
bool is_batch_command(std::string_view word);

// args are the command line after the program name, beginning with the command; they are
// UTF-8, and so is everything written to out and err. IND reads its numbers from in, UD writes
// to out; the image and the test results go to out, the messages and the summary of a run to
// err. Returns the exit status.
int batch_main(std::span<const std::string> args, ByteSource& in, std::ostream& out,
               std::ostream& err, FileSystem& files);

// batch_main on the process's standard streams.
int batch_main_on_standard_streams(std::span<const std::string> args, FileSystem& files);

}  // namespace breko
