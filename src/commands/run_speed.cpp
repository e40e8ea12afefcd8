#include "commands/run_speed.h"

#include <algorithm>
#include <array>

namespace breko {

namespace {
// Slowest first; full speed comes after the last.
constexpr std::array<int, 8> kSetSpeeds = {1, 2, 5, 10, 20, 50, 100, 1000};
}  // namespace

int next_run_speed(int speed, bool faster) {
  if (speed == kFullSpeed) return faster ? kFullSpeed : kSetSpeeds.back();
  const auto at = std::find(kSetSpeeds.begin(), kSetSpeeds.end(), speed);
  if (at == kSetSpeeds.end()) return kFullSpeed;  // no speed the keys give: start again at full
  if (!faster) return at == kSetSpeeds.begin() ? speed : *(at - 1);
  return at + 1 == kSetSpeeds.end() ? kFullSpeed : *(at + 1);
}

std::string run_speed_text(int speed) {
  if (speed == kFullSpeed) return "+/-: fuld fart";
  return "+/-: fart " + std::to_string(speed) + "/s";
}

bool RunPacer::wait_for_next() {
  const Frontend::Clock::time_point due =
      started_ + std::chrono::nanoseconds(1'000'000'000 / p_.RunSpeed);
  // Presented once at least, however late the instruction ended.
  do {
    if (p_.console.console_wait_key_until(due)) return true;
  } while (p_.console.console_now() < due);
  return false;
}

}  // namespace breko
