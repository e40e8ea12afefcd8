// batch_main on files in a fresh directory of the host's file tree, with string streams for
// standard input, output and error.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_directory.h"
#include "support/text_helpers.h"

namespace breko::testing {

struct BatchOutcome {
  int status = -1;
  std::string out;  // UTF-8
  std::string err;  // UTF-8
};

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

  // A source file of the given lines (CP865), each ended by CR LF as the program saves them.
  void put_source(std::string_view name, const std::vector<std::string>& lines) const;
  // batch_main with args (UTF-8) and `input` as standard input, on the directory's files.
  BatchOutcome batch(std::vector<std::string> args, std::string_view input = "");
  BatchOutcome batch(std::vector<std::string> args, std::string_view input, FileSystem& fs);

  TempDirectory dir;
  HostFileSystem files{dir.path()};
};

}  // namespace breko::testing
