// The terminal's key decoder over any byte stream, read in pieces as the terminal hands them
// over: no crash, only keys the PC keyboard can give, and the same keys however the stream is
// cut into reads, nothing lost or doubled at a cut.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/key_decoder.h"

namespace breko::fuzz {
namespace {

using terminal::DecodedKey;
using terminal::KeyDecoder;

// What the console can be handed: a code other than 0 (0 starts an extended key), an extended
// key with a scan code the PC keyboard has, or the break.
bool pc_key(const DecodedKey& k) {
  switch (k.kind) {
    case DecodedKey::Kind::kCode: return k.value != 0;
    case DecodedKey::Kind::kExtended: return k.value >= 0x01 && k.value <= 0xA6;
    case DecodedKey::Kind::kBreak: return k.value == 0;
    case DecodedKey::Kind::kRefused: return k.value == 0;
  }
  return false;
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  if (size < 1) return 0;
  // The first byte seeds where the reads are cut; the rest is what the terminal sent, all of
  // it within one escape time-out, as a fast typist or a pasted text gives it.
  std::uint32_t cuts = 2654435761u * (data[0] + 1u);
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  const KeyDecoder::Clock::time_point now{};
  const auto later = now + 2 * KeyDecoder::kEscapeTimeout;

  KeyDecoder whole;
  std::vector<DecodedKey> at_once;
  whole.feed(stream, now, at_once);
  whole.expire(now, at_once);
  whole.expire(later, at_once);
  require(!whole.deadline(), "bytes stayed pending after the time-out");

  // The frontend's way: a read of up to 256 bytes, then a look for a stale ESC.
  KeyDecoder pieces;
  std::vector<DecodedKey> in_pieces;
  for (std::size_t i = 0; i < stream.size();) {
    cuts = cuts * 1103515245u + 12345u;
    const std::uint32_t r = cuts >> 8;
    const std::size_t n = (r & 3) == 0 ? 1 + (r >> 2) % 256 : 1 + (r >> 2) % 4;
    pieces.feed(stream.substr(i, n), now, in_pieces);
    pieces.expire(now, in_pieces);
    i += n;
  }
  pieces.expire(later, in_pieces);
  require(in_pieces == at_once, "the keys depend on where the reads were cut");

  for (const DecodedKey& k : at_once) require(pc_key(k), "a key the PC keyboard cannot give");
  // Without an ESC and text from 80h on, every byte is one key.
  if (std::none_of(stream.begin(), stream.end(), [](char c) {
        return c == '\x1b' || static_cast<unsigned char>(c) >= 0x80;
      }))
    require(at_once.size() == stream.size(), "a byte was lost or doubled");
  return 0;
}
