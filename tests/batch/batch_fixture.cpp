/*
 * Runs batch_main inside the test process on in-memory streams and hands back its status and both
 * outputs; the shorter batch overload only supplies the fixture's own files.
 */
#include "batch_fixture.h"

#include <sstream>

#include "batch/batch.h"

namespace breko::testing {

void BatchTest::put_source(std::string_view name, const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  // With no lines, bytes is still empty here.
  dir.put(std::string(name), bytes);
}

BatchOutcome BatchTest::batch(std::vector<std::string> args, std::string_view input) {
  return batch(std::move(args), input, files);
}

// Taking fs from the caller lets a test wrap files in one that fails at a chosen write.
BatchOutcome BatchTest::batch(std::vector<std::string> args, std::string_view input,
                              FileSystem& fs) {
  TextSource in{std::string(input)};
  std::ostringstream out, err;
  BatchOutcome o;
  o.status = batch_main(args, in, out, err, fs);
  o.out = out.str();
  o.err = err.str();
  return o;
}

}  // namespace breko::testing
