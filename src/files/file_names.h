// Pure helpers on DOS file names (CP865 text).
#pragma once

#include <string>
#include <string_view>

namespace breko {

// ".BRK" when the name's last component has no extension and could take one (a base of at
// most 8 characters), else empty; empty for an empty name.
std::string default_extension(std::string_view name);

struct SplitPath {
  std::string directory;  // up to and including the last "\" or ":" (at most 67 characters)
  std::string base;       // up to the first "." after the directory (at most 8)
  std::string extension;  // from that "." (at most 4)
  bool operator==(const SplitPath&) const = default;
};
SplitPath split_path(std::string_view path);

}  // namespace breko
