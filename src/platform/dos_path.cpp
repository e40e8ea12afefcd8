/*
 * Compares, filters, orders and splits DOS names held as CP865 bytes, and converts host names to
 * that form. Comparison, masks and listing order all fold case through cp865::to_upper, so they
 * agree on which names are equal. parse_path only cuts a path into pieces; whether a piece can be
 * a name is left to is_plain_name. The functions keep no state between calls.
 */
#include "platform/dos_path.h"

#include <algorithm>

#include "platform/cp865.h"

namespace breko::dos {

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

struct NameParts {
  std::string_view base, extension;
};

// "." and ".." have no extension: DOS keeps them as the blank-padded names "." and "..".
NameParts split_name(std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  // The last dot decides: "A.B.C" splits into "A.B" and "C", and "NAME." gives the same parts as
  // "NAME".
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part (base or extension) of a mask against the same part of a name. "*" is matched by
// backtracking to the latest star only, which is enough because a star absorbs any run.
bool part_matches(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  for (;;) {
    // Remembers where the star stands and where its run begins, at first with an empty run. Mask
    // "*AB" on "AAB" matches the first A, fails on B against A, then retries with the star holding
    // one A and succeeds.
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_n = n;
      continue;
    }
    if (n < name.size()) {
      if (m < mask.size() && (mask[m] == '?' || cp865::to_upper(mask[m]) == cp865::to_upper(name[n]))) {
        ++m;
        ++n;
        continue;
      }
    } else {
      // The name's part has ended: what is left of the mask may only be wild cards.
      while (m < mask.size() && (mask[m] == '?' || mask[m] == '*')) ++m;
      if (m == mask.size()) return true;
    }
    // Without a star there is nothing to retry, and a star that has already taken the rest of the
    // name cannot grow; this also ends the loop.
    if (star == std::string_view::npos || star_n >= name.size()) return false;
    m = star + 1;
    n = ++star_n;
  }
}

int dot_rank(std::string_view name) {
  return name == "." ? 0 : name == ".." ? 1 : 2;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return cp865::to_upper(x) == cp865::to_upper(y);
         });
}

bool mask_matches(std::string_view mask, std::string_view name) {
  if (mask.empty() || name.empty()) return false;
  const NameParts m = split_name(mask);
  const NameParts n = split_name(name);
  return part_matches(m.base, n.base) && part_matches(m.extension, n.extension);
}

bool attributes_admitted(std::uint8_t attributes, std::uint8_t mask) {
  constexpr std::uint8_t kOnlyWhenAsked = kHidden | kSystem | kVolumeLabel | kDirectory;
  // What remains are restricted bits the search did not ask for: a hidden directory (12h) searched
  // with mask 10h leaves 02h and is not reported.
  return (attributes & kOnlyWhenAsked & ~mask) == 0;
}

bool listing_order(std::string_view a, std::string_view b) {
  if (dot_rank(a) != dot_rank(b)) return dot_rank(a) < dot_rank(b);
  const auto folded_less = [](char x, char y) {
    return static_cast<unsigned char>(cp865::to_upper(x)) < static_cast<unsigned char>(cp865::to_upper(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less))
    return false;
  // Names equal but for case still get a fixed order, "A" (41h) before "a" (61h), so the result
  // does not depend on the order the host lists them in. Bytes compare as unsigned to put 80h and
  // above after ASCII.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

bool has_wild_card(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, "æ" (91h) would be negative and fail the test for control codes below.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || is_separator(c) || c == ':' || c == '*' || c == '?';
  });
}

TypedPath parse_path(std::string_view path) {
  TypedPath typed;
  // Only a letter counts as a drive. "1:X" stays whole as a component, which is_plain_name then
  // refuses for its colon.
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = cp865::to_upper(path[0]);
    if (letter >= 'A' && letter <= 'Z') {
      typed.drive = letter;
      path.remove_prefix(2);
    }
  }
  // Tested after the drive is removed, so "C:\SUB" is absolute and "C:SUB" is relative. A lone "\"
  // sets both flags and yields no components.
  typed.absolute = !path.empty() && is_separator(path.front());
  typed.trailing_separator = !path.empty() && is_separator(path.back());
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    if (end > start) typed.components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return typed;
}

std::optional<std::string> exact_from_host(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = cp865::decode_utf8(utf8, i);
    if (!c) return std::nullopt;
    const auto code = cp865::from_unicode(*c);
    if (!code) return std::nullopt;
    text += static_cast<char>(*code);
  }
  // The VGA symbols of the low codes map to control codes, which come back as themselves.
  if (cp865::to_utf8(text) != utf8) return std::nullopt;
  return text;
}

std::string shown_from_host(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = cp865::decode_utf8(utf8, i);
    // A malformed sequence shows as "?" too, one for each byte that decode_utf8 skips.
    const auto code = c ? cp865::from_unicode(*c) : std::nullopt;
    text += code ? static_cast<char>(*code) : '?';
  }
  return text;
}

std::string directory_text(const std::vector<std::string>& host_components) {
  std::string text = "C:";
  for (const auto& component : host_components) text += '\\' + shown_from_host(component);
  // The root alone ends in a separator: no components give "C:\", while "home" and "x" give
  // "C:\home\x".
  if (host_components.empty()) text += '\\';
  return text;
}

}  // namespace breko::dos
