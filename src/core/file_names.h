// Pure helpers on DOS file names (CP865 text). Names on this host may be long: no part of a
// name is cut here, so a loaded name is remembered as it is and a long typed name still gets
// its default extension.
#pragma once

#include <string>
#include <string_view>

namespace breko {

// ".BRK" when the name's last component has no extension, else empty; empty for an empty name.
std::string default_extension(std::string_view name);

struct SplitPath {
  std::string directory;  // up to and including the last "\" or ":"
  std::string base;       // up to the first "." after the directory
  std::string extension;  // from that "."
  bool operator==(const SplitPath&) const = default;
};
SplitPath split_path(std::string_view path);

}  // namespace breko
