#include "platform/terminal/key_decoder.h"

#include <array>

#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko::terminal {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestSequence = 32;

// xterm's modifier parameter is 1 + a bit set of these.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// The navigation keys and their scan codes alone, with Ctrl and with Alt (Shift changes
// nothing on the PC keyboard).
enum Nav { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kNavCount };
constexpr std::array<std::array<std::uint8_t, kNavCount>, 3> kNavScan = {{
    {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53},
    {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93},
    {0x97, 0x98, 0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3},
}};

std::uint8_t nav_scan(Nav key, int modifiers) {
  const int row = (modifiers & kCtrl) ? 1 : (modifiers & kAlt) ? 2 : 0;
  return kNavScan[static_cast<std::size_t>(row)][key];
}

// F1..F12: the scan codes of F1 and of F11 alone, with Shift, with Ctrl and with Alt.
constexpr std::array<std::uint8_t, 4> kF1Scan = {0x3B, 0x54, 0x5E, 0x68};
constexpr std::array<std::uint8_t, 4> kF11Scan = {0x85, 0x87, 0x89, 0x8B};

std::uint8_t function_scan(int n, int modifiers) {
  const std::size_t column = (modifiers & kCtrl)    ? 2
                             : (modifiers & kAlt)   ? 3
                             : (modifiers & kShift) ? 1
                                                    : 0;
  if (n <= 10) return static_cast<std::uint8_t>(kF1Scan[column] + n - 1);
  return static_cast<std::uint8_t>(kF11Scan[column] + n - 11);
}

DecodedKey extended(std::uint8_t scan) {
  return {DecodedKey::Kind::kExtended, scan};
}
DecodedKey code(std::uint8_t c) {
  return {DecodedKey::Kind::kCode, c};
}

struct Step {
  bool complete = true;  // false: the bytes so far may still become a key
  std::size_t used = 0;
  std::optional<DecodedKey> key;
};

constexpr Step incomplete() {
  return {false, 0, std::nullopt};
}

// An ordinary byte below 80h.
DecodedKey control_or_ascii(unsigned char b) {
  switch (b) {
    case 0x00:
      return extended(0x03);  // Ctrl-@: as the PC gives Ctrl-2, never a bare 0
    case 0x03:
      return {DecodedKey::Kind::kBreak, 0};
    case 0x7F:
      return code(key::kBackspace);
    default:
      return code(b);
  }
}

// A key whose text is one Unicode character: its CP865 code, if the code page has one above
// the ASCII range (ASCII comes as bytes of its own) or it is a typed symbol (§, ¶; as the
// window gives them). Any other character is refused, so that no key is dropped in silence.
DecodedKey character(char32_t c) {
  const auto cp = cp865::from_unicode(c);
  if (!cp || (*cp < 0x80 && !cp865::is_typed_symbol(*cp))) return {DecodedKey::Kind::kRefused, 0};
  return code(*cp);
}

// Bytes from 80h on: one UTF-8 character, or a single Latin-1 byte when they are not UTF-8.
Step text(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  const std::size_t length = (b0 & 0xE0) == 0xC0   ? 2
                             : (b0 & 0xF0) == 0xE0 ? 3
                             : (b0 & 0xF8) == 0xF0 ? 4
                                                   : 0;
  bool utf8 = length != 0;
  for (std::size_t i = 1; utf8 && i < length && i < s.size(); ++i)
    utf8 = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  if (utf8 && s.size() < length) return incomplete();
  if (utf8) {
    std::size_t i = 0;
    const auto c = cp865::decode_utf8(s.substr(0, length), i);
    return {true, length, c ? std::optional(character(*c)) : std::nullopt};
  }
  return {true, 1, character(b0)};
}

std::optional<DecodedKey> csi_tilde(int n, int modifiers) {
  switch (n) {
    case 1:
    case 7:
      return extended(nav_scan(kHome, modifiers));
    case 2:
      return extended(nav_scan(kIns, modifiers));
    case 3:
      return extended(nav_scan(kDel, modifiers));
    case 4:
    case 8:
      return extended(nav_scan(kEnd, modifiers));
    case 5:
      return extended(nav_scan(kPgUp, modifiers));
    case 6:
      return extended(nav_scan(kPgDn, modifiers));
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return extended(function_scan(n - 10, modifiers));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return extended(function_scan(n - 11, modifiers));
    case 23:
    case 24:
      return extended(function_scan(n - 12, modifiers));
    default:
      return std::nullopt;
  }
}

// The final letters of CSI and SS3 sequences alike: arrows, Home/End, F1..F4.
std::optional<DecodedKey> letter_key(char final, int modifiers) {
  switch (final) {
    case 'A':
      return extended(nav_scan(kUp, modifiers));
    case 'B':
      return extended(nav_scan(kDown, modifiers));
    case 'C':
      return extended(nav_scan(kRight, modifiers));
    case 'D':
      return extended(nav_scan(kLeft, modifiers));
    case 'H':
      return extended(nav_scan(kHome, modifiers));
    case 'F':
      return extended(nav_scan(kEnd, modifiers));
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return extended(function_scan(final - 'P' + 1, modifiers));
    default:
      return std::nullopt;
  }
}

// rxvt's arrows in lower case: Shift-arrows after CSI, Ctrl-arrows after SS3.
std::optional<DecodedKey> rxvt_arrow(char final, int modifiers) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return letter_key(static_cast<char>(final - 'a' + 'A'), modifiers);
}

// Numeric parameters "n;m": the key number and the modifier bits (xterm sends 1 + bits).
struct Params {
  int first = 1;
  int modifiers = 0;
};

Params parse_params(std::string_view p) {
  std::array<int, 2> v{-1, -1};
  std::size_t k = 0;
  for (const char ch : p) {
    if (ch == ';') {
      if (++k == v.size()) break;
    } else if (ch >= '0' && ch <= '9') {
      v[k] = (v[k] < 0 ? 0 : v[k]) * 10 + (ch - '0');
      if (v[k] > 1000) v[k] = 1000;
    }
  }
  return {v[0] < 0 ? 1 : v[0], v[1] > 1 ? v[1] - 1 : 0};
}

// s starts with ESC [.
Step csi(std::string_view s) {
  if (s.size() < 3) return incomplete();
  if (s[2] == '[') {  // linux console F1..F5
    if (s.size() < 4) return incomplete();
    if (s[3] >= 'A' && s[3] <= 'E') return {true, 4, extended(function_scan(s[3] - 'A' + 1, 0))};
    return {true, 4, std::nullopt};
  }
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  // Too long to be a key, whether its end has come yet or not: the same bytes read in pieces
  // must give the same keys as read at once.
  if (i >= kLongestSequence) return {true, 1, code(key::kEsc)};
  if (i == s.size()) return incomplete();
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return {true, 1, code(key::kEsc)};  // not a sequence after all
  const std::string_view params = s.substr(2, params_end - 2);
  const bool plain = params_end == i && (params.empty() || params[0] < '<');  // no private marker
  std::optional<DecodedKey> k;
  if (plain) {
    const Params p = parse_params(params);
    if (final == '~')
      k = csi_tilde(p.first, p.modifiers);
    else if (final == '^')
      k = csi_tilde(p.first, kCtrl);
    else if (final == 'Z')
      k = extended(0x0F);  // Shift-Tab
    else
      k = letter_key(final, p.modifiers);
    if (!k) k = rxvt_arrow(final, kShift);
  }
  return {true, i + 1, k};
}

// s starts with ESC O.
Step ss3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;  // old xterm: ESC O 5 P
  if (i >= kLongestSequence) return {true, 1, code(key::kEsc)};  // as for CSI
  if (i == s.size()) return incomplete();
  const char final = s[i];
  const int modifiers = parse_params(s.substr(2, i - 2)).first - 1;
  // SS3 M is the keypad's Enter.
  std::optional<DecodedKey> k = final == 'M' ? code(key::kEnter) : letter_key(final, modifiers);
  if (!k) k = rxvt_arrow(final, kCtrl);
  if (!k) return {true, 1, code(key::kEsc)};  // ESC, then "O" and what follows as typed
  return {true, i + 1, k};
}

Step step(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 >= 0x80) return text(s);
  if (s[0] != kEsc) return {true, 1, control_or_ascii(b0)};
  if (s.size() == 1) return incomplete();
  if (s[1] == '[') return csi(s);
  if (s[1] == 'O') return ss3(s);
  return {true, 1, code(key::kEsc)};
}

// After the timeout: the first pending byte as it stands.
Step literal(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 >= 0x80) return {true, 1, character(b0)};
  return {true, 1, control_or_ascii(b0)};
}

}  // namespace

void KeyDecoder::decode(std::vector<DecodedKey>& out) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const Step s = step(std::string_view(pending_).substr(pos));
    if (!s.complete) break;
    if (s.key) out.push_back(*s.key);
    pos += s.used;
  }
  pending_.erase(0, pos);
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, std::vector<DecodedKey>& out) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ = now;
  decode(out);
}

void KeyDecoder::expire(Clock::time_point now, std::vector<DecodedKey>& out) {
  if (pending_.empty() || now - last_byte_ < kEscapeTimeout) return;
  // The pending bytes are no longer the start of anything: the first one is what it is, and
  // the rest is decoded again (it may be complete now, or pending in its turn and then
  // equally stale).
  while (!pending_.empty()) {
    const Step s = literal(pending_);
    if (s.key) out.push_back(*s.key);
    pending_.erase(0, s.used);
    decode(out);
  }
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ + kEscapeTimeout;
}

}  // namespace breko::terminal
