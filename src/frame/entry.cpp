/*
 * Writes BREKO, waits for one key, then ends through the host.
 */
#include "frame/entry.h"

#include <cstdlib>

namespace breko {

void run_breko(Console& console, Host& host, FileSystem&) {
  console.console_write("BREKO");
  console.console_read_key();
  host.end_program(0);
  std::abort();
}

}  // namespace breko
