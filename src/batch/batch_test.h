// breko test CASES FILE...: every pupil's program run on every case of an exercise (the cases
// syntax and the run of a case are core/test_cases.h's), and the result for each program: a
// table, JSON, a CSV class table, or Gradescope's results.json; --ens lists the programs that
// are the same.
#pragma once

#include <iosfwd>

#include "batch/batch_input.h"
#include "batch/batch_options.h"
#include "core/test_cases.h"
#include "platform/file_system.h"

namespace breko {

// The version of the JSON that --format json writes; raised when a field changes meaning.
inline constexpr int kTestJsonVersion = 2;

// The whole command; returns its exit status. A cases file "-" is read from `in`.
int test_files(const BatchCommand& command, ByteSource& in, std::ostream& out, std::ostream& err,
               FileSystem& files);

}  // namespace breko
