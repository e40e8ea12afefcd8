// The machine programs and source text every benchmark of this folder works on, so that the
// ratios between them are read from one run on the same programs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/machine_core.h"
#include "core/source_text.h"

namespace breko::bench {

// A machine program that loops for ever: (cell, value) pairs on an empty memory.
struct LoopProgram {
  const char* name;
  std::initializer_list<std::pair<int, std::int32_t>> words;
};

using namespace opcode;

// A counter in cell 100 counted up by the value in cell 101: every instruction but the jump
// changes something on the display (A, a cell).
inline const LoopProgram kCountingLoop{"counting_loop",
                                       {{0, instruction_word(kHent, 100)},
                                        {1, instruction_word(kAdd, 101)},
                                        {2, instruction_word(kGem, 100)},
                                        {3, instruction_word(kHop, 0)},
                                        {101, 1}}};
// Multiplication, division and both conditional jumps: x := x * 3 / 2 - 1 until it turns
// negative, then back to 1000.
inline const LoopProgram kArithmeticLoop{"arithmetic_loop",
                                         {{0, instruction_word(kHent, 100)},
                                          {1, instruction_word(kMult, 101)},
                                          {2, instruction_word(kDiv, 102)},
                                          {3, instruction_word(kSub, 103)},
                                          {4, instruction_word(kGem, 100)},
                                          {5, instruction_word(kHneg, 8)},
                                          {6, instruction_word(kHnul, 8)},
                                          {7, instruction_word(kHop, 0)},
                                          {8, instruction_word(kHent, 104)},
                                          {9, instruction_word(kGem, 100)},
                                          {10, instruction_word(kHop, 0)},
                                          {100, 1000},
                                          {101, 3},
                                          {102, 2},
                                          {103, 1},
                                          {104, 1000}}};
// The counting loop with UD of the counter: every loop adds an output line, so the output
// screen scrolls all the time.
inline const LoopProgram kCountingLoopWithOutput{"counting_loop_with_output",
                                                 {{0, instruction_word(kHent, 100)},
                                                  {1, instruction_word(kAdd, 101)},
                                                  {2, instruction_word(kGem, 100)},
                                                  {3, instruction_word(kUd, 100)},
                                                  {4, instruction_word(kHop, 0)},
                                                  {101, 1}}};

inline void load(MachineState& m, const LoopProgram& program) {
  m = MachineState{};
  for (const auto& [n, v] : program.words) m.cells[static_cast<std::size_t>(n)] = v;
}

// A full text of 201 lines: 10 comment lines, 150 instructions (every seventh with a label,
// jumps naming labels before and after their definition), STOP, 15 blank lines and 25
// variables defined last, so every variable operand is back-patched and the variable area
// moves to the top of memory once.
inline std::vector<std::string> full_text_lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back("; maaling, linie " + std::to_string(i));
  static const char* const kOps[] = {"HENT", "ADD", "SUB", "GEM", "HNUL", "HOP"};
  for (int k = 0; k < 150; ++k) {
    std::string line = k % 7 == 0 && k / 7 < 20 ? "L" + std::to_string(k / 7) + ": " : "      ";
    const std::string op = kOps[k % 6];
    line += op + " ";
    line += op == "HNUL" || op == "HOP" ? "L" + std::to_string(k * 3 % 20)
                                        : "V" + std::to_string(k % 25);
    lines.push_back(line);
  }
  lines.push_back("      STOP");
  for (int i = 0; i < 15; ++i) lines.emplace_back();
  for (int i = 0; i < 25; ++i) lines.push_back("V" + std::to_string(i) + " = " + std::to_string(i));
  return lines;
}

inline SourceText full_text() {
  const std::vector<std::string> lines = full_text_lines();
  SourceText text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i);
    if (n > 0) text.insert_line(n);
    text.set_line_text(n, lines[i]);
  }
  return text;
}

}  // namespace breko::bench
