// The recovery file: where a text that no file holds goes when the program is ended from
// outside (a hang-up, a signal, a lost display), so that the next start can offer it again.
// A small header names the file the text belonged to and the directory it was in; the text
// follows in the source file format, every line 22 characters and CR LF, then, when the text has
// stop marks, a line "stop" with their line numbers (counted from 0). Pure: the bytes are
// made and read here, written and found by the platform.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/source_text.h"

namespace breko {

struct RecoveredText {
  std::string file_name;  // as CurrentFileName was; may be empty
  std::string directory;  // as CurrentDirectory was
  SourceText text;
  bool complete = true;  // false: the file was cut short, and the lines after `text` are lost
};

// The most a name in the header holds; a longer one is cut there.
inline constexpr std::size_t kMaxRecoveryHeaderValue = 4096;
// The most bytes a recovery file this program writes can have: its header with two names at
// their longest, a full text, and a stop mark on every line. A larger file is none.
inline constexpr std::size_t kMaxRecoveryFileBytes =
    64 + 2 * (kMaxRecoveryHeaderValue + 2) +
    static_cast<std::size_t>(kMaxLines) * (static_cast<std::size_t>(kLineWidth) + 2) +
    static_cast<std::size_t>(kMaxLines) * 4 + 8;

// The bytes of a recovery file. A control code in a name, which the header could not hold,
// is written as "?"; a name longer than kMaxRecoveryHeaderValue is cut.
std::string recovery_file_bytes(const SourceText& text, std::string_view file_name,
                                std::string_view directory);

// What a recovery file holds: nothing when the bytes are not one, or hold no whole line, or are
// more than kMaxRecoveryFileBytes. A file cut short (a disk that filled up) gives the lines
// that are whole, and is not `complete`.
std::optional<RecoveredText> read_recovery_file(std::string_view bytes);

// True when `bytes` begin as a recovery file does, or are the beginning of one (empty ones
// included): for a file that gives no text, it tells a text that could not be written from a
// file of some other kind.
bool begins_as_recovery_file(std::string_view bytes);

}  // namespace breko
