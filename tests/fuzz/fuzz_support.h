// What the fuzz targets share: a started Program on the memory console (no files, no printer),
// the way input bytes become keys, and the stop on a broken invariant that makes libFuzzer
// keep the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screen/program.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/memory/empty_file_system.h"
#include "platform/memory/memory_frontend.h"
#include "platform/printer.h"
#include "support/memory_program.h"

namespace breko::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}
// `problem` as the checks of program_invariants.h give it: empty when all holds.
inline void require(const std::string& problem) {
  if (!problem.empty()) fail(problem);
}
inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

// Every byte is one key code, except 0, which starts an extended key whose scan code is the
// next byte: the keyboard's own encoding, so that any stream the console can deliver is one
// the input can spell.
inline void script_keys(MemoryFrontend& frontend, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0 && i + 1 < bytes.size())
      frontend.add(extended(bytes[++i]));
    else
      frontend.add(code(bytes[i]));
  }
}

// The memory frontend, except that a program that polls for keys once the last one is taken
// (a machine program running for ever, say) ends at once, not after the memory frontend's
// long grace, which would look like a hang.
class ImpatientFrontend : public Frontend {
 public:
  void poll(Console& console) override {
    if (keys.keys_left() == 0) throw KeysExhausted("the program polls after the last key");
    keys.poll(console);
  }
  void wait(Console& console) override { keys.wait(console); }
  Clock::time_point now() const override { return keys.now(); }
  void wait_until(Console& console, Clock::time_point until) override {
    if (keys.keys_left() == 0) throw KeysExhausted("the program waits on after the last key");
    keys.wait_until(console, until);
  }
  void bell() override { keys.bell(); }

  MemoryFrontend keys;
};

// Thrown where the real host would end the process.
struct ProgramEnded {};

// A Program that has run its start-up to the main screen, its title-screen key taken.
class StartedProgram : public MemoryProgram {
 public:
  StartedProgram() {
    host.on_end = [](int) { throw ProgramEnded{}; };
    start();
  }
};

// Rows y1..y2 of the screen, every cell, for comparing before and after.
inline std::vector<Cell> screen_rows(const Console& console, int y1, int y2) {
  std::vector<Cell> cells;
  for (int y = y1; y <= y2; ++y)
    for (int x = 1; x <= kColumns; ++x) cells.push_back(console.cell(x, y));
  return cells;
}

// Where two copies of rows y1.. differ first, for the report; empty when they are equal.
inline std::string first_difference(const std::vector<Cell>& was, const std::vector<Cell>& is,
                                    int y1) {
  for (std::size_t i = 0; i < was.size() && i < is.size(); ++i)
    if (!(was[i] == is[i]))
      return "cell (" + std::to_string(i % kColumns + 1) + ", " +
             std::to_string(static_cast<int>(i / kColumns) + y1) + ") was " +
             std::to_string(was[i].ch) + "/" + std::to_string(was[i].attr) + ", is " +
             std::to_string(is[i].ch) + "/" + std::to_string(is[i].attr);
  return {};
}

}  // namespace breko::fuzz
