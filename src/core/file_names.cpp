/*
 * Takes DOS paths apart by searching for their separators, to complete or split a file name.
 */
#include "core/file_names.h"

namespace breko {

std::string default_extension(std::string_view name) {
  if (name.empty()) return "";
  // A dot counts only after the last separator: "A.B\C" gets ".BRK", "PROG." gets nothing.
  const auto last = name.find_last_of(".\\:");
  return last != std::string_view::npos && name[last] == '.' ? "" : ".BRK";
}

SplitPath split_path(std::string_view path) {
  const auto slash = path.find_last_of("\\:");
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view rest = path.substr(start);
  // The first dot splits, so "C:\A.B.C" gives "C:\", "A" and ".B.C".
  const auto dot = rest.find('.');
  return {std::string(path.substr(0, start)), std::string(rest.substr(0, dot)),
          dot == std::string_view::npos ? std::string() : std::string(rest.substr(dot))};
}

}  // namespace breko
