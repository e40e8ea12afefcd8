// How many bytes this process has read so far (rchar of /proc/self/io): for the tests that show
// that a huge file is not read whole, by what was read rather than by time.
#pragma once

#include <fstream>
#include <optional>
#include <string>

namespace breko::testing {

// Nothing where the host does not say.
inline std::optional<long long> bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  for (std::string key; io >> key;) {
    long long value = 0;
    io >> value;
    if (key == "rchar:") return value;
  }
  return std::nullopt;
}

}  // namespace breko::testing
