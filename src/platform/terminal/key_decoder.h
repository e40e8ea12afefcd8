// Turns the bytes a terminal sends into keys as the PC keyboard gives them. Pure: bytes and the
// time they arrived go in, keys come out, so every terminal's dialect can be tested as a table.
//
// Understood: the xterm forms (CSI and SS3, with modifier parameters), the vt220/tmux/screen
// forms (CSI n ~), the linux console's F1..F5 (ESC [ [ A..E) and the rxvt forms (CSI n ^, SS3
// a..d), UTF-8 text (a byte that is not UTF-8 is taken as Latin-1). An escape sequence the
// table does not know is swallowed whole rather than typed as text.
//
// ESC alone: a lone ESC byte may be the start of a sequence, so it stays pending until
// kEscapeTimeout has passed without another byte; `expire` then delivers it as key 27. ESC
// followed at once by a byte that cannot continue a sequence (a letter, say) is ESC and then
// that key: the program has no Alt keys, and a quick ESC then letter must not lose a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace breko::terminal {

struct DecodedKey {
  enum class Kind : std::uint8_t {
    kCode,      // an ordinary key: its CP865 code
    kExtended,  // an extended key: 0 and then `value`, its scan code
    kBreak,     // Ctrl-C
    kRefused,   // a typed character the code page lacks: the frontend beeps, as for a refused key
  };
  Kind kind = Kind::kCode;
  std::uint8_t value = 0;
  bool operator==(const DecodedKey&) const = default;
};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  // Takes bytes that arrived at `now`; appends every key they complete to `out`.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<DecodedKey>& out);
  // Delivers what is pending literally once kEscapeTimeout has passed since its last byte.
  void expire(Clock::time_point now, std::vector<DecodedKey>& out);
  // When `expire` will have something to do; empty when nothing is pending.
  std::optional<Clock::time_point> deadline() const;

 private:
  void decode(std::vector<DecodedKey>& out);

  std::string pending_;
  Clock::time_point last_byte_{};
};

}  // namespace breko::terminal
