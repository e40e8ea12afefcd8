// Pure rules of DOS names and paths, as the file commands expect them, with nothing that touches
// the host: case folding, wild-card masks, attribute filtering, the order of a listing, the
// split of a typed path, and the conversion of host (UTF-8) names to CP865 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace breko::dos {

// Attribute bits of a directory entry, as find-first/next reports them and takes them as a mask.
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;

// Whether two names are one ignoring case, as DOS compares names (cp865::to_upper).
bool same_name(std::string_view a, std::string_view b);

// Whether `name` matches the wild-card `mask`, ignoring case. Mask and name are split into a
// base and an extension at their last "." ("." and ".." are all base); a mask without a "."
// has an empty extension, so "*" matches only names without one and "*.*" matches every name.
// In each part "*" matches any run of characters and "?" one character, or nothing once the
// name's part has ended (so "PROG????.BRK" matches "PROG.BRK").
bool mask_matches(std::string_view mask, std::string_view name);

// Whether an entry with `attributes` is reported to a search with `mask`: hidden, system and
// directory entries only when the mask has their bits; read-only and archive never matter.
bool attributes_admitted(std::uint8_t attributes, std::uint8_t mask);

// The order of a listing: "." and ".." first, then names ignoring case, ties in byte order.
bool listing_order(std::string_view a, std::string_view b);

// Whether `name` can stand as one component of a path: not empty, no control codes, none of
// the separators "\" "/" ":" and no wild card. Host names that fail this are never listed,
// and typed names that fail it are refused, so every listed name opens.
bool is_plain_name(std::string_view name);
bool has_wild_card(std::string_view name);

// A path as typed: an optional drive letter (upper-cased), whether it starts at the root, and
// its components between "\" or "/" separators (empty components dropped; "." and ".." kept).
// `trailing_separator` tells "SUB\" from "SUB".
struct TypedPath {
  char drive = 0;  // 0: the current drive
  bool absolute = false;
  std::vector<std::string> components;
  bool trailing_separator = false;
  bool operator==(const TypedPath&) const = default;
};
TypedPath parse_path(std::string_view path);

// The CP865 text of a host name, or nothing when a character has no CP865 code or the bytes
// are not UTF-8, so that converting it back gives the same host name.
std::optional<std::string> exact_from_host(std::string_view utf8);
// The CP865 text of a host name with "?" for each character that has no CP865 code; used only
// to show a name, never to name a file again.
std::string shown_from_host(std::string_view utf8);

// "C:\" followed by the host components of an absolute directory joined with "\".
std::string directory_text(const std::vector<std::string>& host_components);

}  // namespace breko::dos
