// The recovery file: where a text that no file holds goes when the program is ended from
// outside (a hang-up, a signal, a lost display), so that the next start can offer it again.
// A small header names the file the text belonged to and the directory it was in; the text
// follows in the source file format, every line 22 characters and CR LF, then, when the text has
// stop marks, a line "stop" with their line numbers (counted from 0). Pure: the bytes are
// made and read here, written and found by the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/source_text.h"

namespace breko {

struct RecoveredText {
  std::string file_name;  // as CurrentFileName was; may be empty
  std::string directory;  // as CurrentDirectory was
  SourceText text;
};

// The bytes of a recovery file. A control code in a name, which the header could not hold,
// is written as "?".
std::string recovery_file_bytes(const SourceText& text, std::string_view file_name,
                                std::string_view directory);

// What a recovery file holds: nothing when the bytes are not one, or hold no whole line. A file
// cut short (a disk that filled up) gives the lines that are whole.
std::optional<RecoveredText> read_recovery_file(std::string_view bytes);

}  // namespace breko
