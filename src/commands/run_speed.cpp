#include "commands/run_speed.h"

#include <algorithm>
#include <array>

#include "commands/self_check.h"
#include "screen/screen.h"
#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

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

void change_run_speed(Program& p, bool faster) {
  const int speed = next_run_speed(p.RunSpeed, faster);
  if (speed == p.RunSpeed) {
    beep(p);
    return;
  }
  p.RunSpeed = speed;
  p.RunSpeedChanged = true;
}

void show_run_help_line(Program& p, std::string_view left, std::string_view right,
                        std::string_view middle) {
  constexpr std::size_t kSpeedColumn = 30;
  std::string line(static_cast<std::size_t>(kColumns), ' ');
  line.replace(0, left.size(), left);
  line.replace(kSpeedColumn - 1, middle.size(), middle);
  line.replace(line.size() - right.size(), right.size(), right);
  show_help_line(p, line);
}

void show_main_menu_help(Program& p) {
  const std::string_view check = self_check_hint(p);
  if (p.RunSpeedChanged || !check.empty()) {
    show_run_help_line(p, "", check, p.RunSpeedChanged ? run_speed_text(p.RunSpeed) : "");
  } else if (p.HelpLineText.find("T: afprøv"_cp) != std::string::npos) {
    // The text's last case line is gone: the row is blank again, as the main menu keeps it.
    clear_help_line(p);
    p.HelpLineText.clear();
  }
}

bool RunPacer::key_before_next() {
  if (p_.RunSpeed != kFullSpeed) {
    until_look_ = 1;
    return wait_for_next();
  }
  if (!looked_) {
    looked_ = true;
    if (p_.console.console_key_pressed()) return true;
  }
  looked_ = false;
  return false;
}

void RunPacer::look_again_later() {
  if (every_instruction()) {
    until_look_ = 1;
    return;
  }
  // 8 to 23 instructions, xorshift-drawn: a frontend that reads its clock every so many looks
  // then presents frames at no fixed phase of any loop, and a key is still seen within a few
  // thousand instructions.
  draw_ ^= draw_ << 13;
  draw_ ^= draw_ >> 17;
  draw_ ^= draw_ << 5;
  until_look_ = 8 + (draw_ >> 28);
}

bool RunPacer::wait_for_next() {
  const Frontend::Clock::time_point due =
      started_ + std::chrono::nanoseconds(1'000'000'000 / p_.RunSpeed);
  // Presented once at least, however late the instruction ended.
  do {
    if (p_.console.console_wait_key_until(due)) return true;
  } while (p_.console.console_now() < due);
  started_ = p_.console.console_now();
  return false;
}

}  // namespace breko
