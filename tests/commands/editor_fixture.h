// The editor on a started program: a text and a view put in place and drawn, keys run through
// run_editor, and the screen recorded at every key wait.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace breko::testing {

using Lines = std::vector<std::string>;

// "L1" .. "Ln".
Lines numbered(int n);

EditorView at(int first, int row, int col, bool insert = true);

// The screen as the program left it when it next waited for a key.
struct Wait {
  std::array<Cell, kColumns * kRows> cells{};
  int cursor_x = 0;  // absolute, 0-based
  int cursor_y = 0;
  bool cursor_visible = false;
  std::array<std::string, kRows + 1> column{};  // [row]: columns 1..23, trailing blanks dropped
  std::array<std::string, kRows + 1> rows{};    // [row]: columns 1..80
};

class EditorTest : public ProgramTest {
 protected:
  void SetUp() override;
  // Makes `lines` the text and `view` the view, and draws the editor column as it would stand.
  void load(const Lines& lines, const EditorView& view);
  // Runs the editor on `keys`, then ESC unless `then_esc` is false.
  void edit(const std::vector<ScriptKey>& keys, bool then_esc = true);
  // The text's lines without their trailing blanks.
  Lines text_lines() const;

  std::vector<Wait> waits;
};

}  // namespace breko::testing
