// The pupil's program as a text file, and the names the file commands remember, without
// drawing. A file holds lines 0..last_line of the SourceText, 22 characters and CR LF each.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/source_text.h"
#include "platform/file_system.h"

namespace breko {

// Writes every line, going on after a failed one; true when all were written. The caller
// closes the file and must count a failed close as a failed save.
bool write_source_text(TextWriter& file, const SourceText& text);

struct SourceReadResult {
  bool read_error = false;  // the text holds what was read before it
  bool too_long = false;    // more than 201 lines: the rest is left out
  bool long_lines = false;  // a line had more than 22 characters: it was cut
  bool operator==(const SourceReadResult&) const = default;
};
// Replaces the text (and resets the view) with the file's lines, each cut or padded to 22
// characters. An empty file gives the cleared text of one blank line.
SourceReadResult read_source_text(TextReader& file, SourceText& text, EditorView& view);

// What Load says when a file does not open: the file system's numbers 2 and 3 have texts of
// their own, every other number is a fault in the name.
std::string_view open_error_text(int dos_error);

enum class ReadProblem { kReadError, kTooLong, kLongLines };
// The two lines of text Load shows for a problem met while reading.
std::array<std::string_view, 2> read_problem_text(ReadProblem problem);

// The name a saved or loaded file is remembered by: its base name and extension without the
// directory, and without the extension when that is the second one, ".BRC".
std::string remembered_file_name(std::string_view path);

// Upper-cases a typed name as the file system compares names (cp865::to_upper): a..z, æ ø å and
// the other letters whose capital the code page has.
void upper_case_letters(std::string& text);

}  // namespace breko
