// The one loop that hands a whole buffer to a file descriptor.
#pragma once

#include <string_view>

namespace breko {

// Writes all of `data` to `fd`, going on after an interrupted call; false when a write fails or
// writes nothing. Async-signal-safe: the recovery file is written from a signal handler.
bool write_all(int fd, std::string_view data) noexcept;

}  // namespace breko
