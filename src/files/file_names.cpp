/*
 * Works out the extension to add to a DOS name and splits a path into directory, base and
 * extension, cutting parts that are too long.
 */
#include "files/file_names.h"

#include <algorithm>

namespace breko {

namespace {
std::string cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }
}  // namespace

std::string default_extension(std::string_view name) {
  if (name.empty()) return "";
  // A dot counts only after the last separator: "A.B\PROG" still gets ".BRK", while "PROG." does
  // not.
  const auto last = name.find_last_of(".\\:");
  if (last != std::string_view::npos && name[last] == '.') return "";
  const std::string_view base = last == std::string_view::npos ? name : name.substr(last + 1);
  return base.size() > 8 ? "" : ".BRK";
}

SplitPath split_path(std::string_view path) {
  const auto slash = path.find_last_of("\\:");
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view rest = path.substr(start);
  // The first dot splits, so "PROG.TAR.GZ" gives "PROG" and ".TAR".
  const auto dot = rest.find('.');
  return {cut(path.substr(0, start), 67), cut(rest.substr(0, dot), 8),
          dot == std::string_view::npos ? std::string() : cut(rest.substr(dot), 4)};
}

}  // namespace breko
