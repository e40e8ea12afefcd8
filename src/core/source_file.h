// The pupil's program as a text file, and the names the file commands remember, without
// drawing. A file holds lines 0..last_line of the SourceText, 22 characters and a line end each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/source_text.h"
#include "platform/text_file.h"

namespace breko {

// How a source file holds its text. A loaded text keeps the form of its file, so that Save
// writes it back as it came; a new text has the program's own form, CP865 with CR LF, which is
// the only form a file written by the program had before.
struct SourceForm {
  enum class Encoding : std::uint8_t { kCp865, kUtf8 };
  Encoding encoding = Encoding::kCp865;
  LineEnd line_end = LineEnd::kCrLf;  // kCrLf or kLf
  bool byte_order_mark = false;       // UTF-8 only: the file began with EF BB BF
  // Every line of the file was 22 characters long, trailing blanks included, as the program
  // writes them. A file from another editor holds shorter lines; it is saved without the
  // trailing blanks of each line, so that it comes back as it was.
  bool padded = true;
  bool operator==(const SourceForm&) const = default;
};

// Writes every line in `form`, going on after a failed one; true when all were written. The
// caller closes the file and must count a failed close as a failed save. A text whose CP865
// bytes would be read back as UTF-8 is written in UTF-8 instead, so that it comes back whole.
bool write_source_text(TextWriter& file, const SourceText& text, SourceForm form = {});

// How many bytes of a line are read: room for 23 characters of UTF-8, so that a line longer
// than 22 characters is known as one in either encoding.
inline constexpr std::size_t kSourceLineBytes = 4 * (kLineWidth + 1);

struct SourceReadResult {
  bool read_error = false;  // the text holds what was read before it
  bool too_long = false;    // more than 201 lines, or more bytes than any text: the rest is left out
  bool long_lines = false;  // a line had more than 22 characters: it was cut
  // A UTF-8 character the code page lacks stands in the text as "?".
  bool unknown_characters = false;
  SourceForm form;  // how the file held its text
  bool operator==(const SourceReadResult&) const = default;
};
// Replaces the text (and resets the view) with the file's lines, each cut or padded to 22
// characters. An empty file gives the cleared text of one blank line.
//
// The file is UTF-8 when every line read is UTF-8 (a line read to kSourceLineBytes may end in
// a sequence cut off there) and one holds a sequence of more than one byte; its characters
// become their CP865 codes, the VGA symbols of the low codes included. Any other file is CP865
// and its bytes are the text. Its line end is LF when every line that ended did so at a lone
// LF, else CR LF. It is padded when no line was shorter than 22 characters.
SourceReadResult read_source_text(TextReader& file, SourceText& text, EditorView& view);

// What Load says when a file does not open: the file system's numbers 2 and 3 have texts of
// their own, every other number is a fault in the name.
std::string_view open_error_text(int dos_error);

enum class ReadProblem { kReadError, kTooLong, kLongLines, kUnknownCharacters };
// The two lines of text Load shows for a problem met while reading.
std::array<std::string_view, 2> read_problem_text(ReadProblem problem);

// The name a saved or loaded file is remembered by: its base name and extension without the
// directory, and without the extension when that is the second one, ".BRC".
std::string remembered_file_name(std::string_view path);

// Upper-cases a typed name as the file system compares names (cp865::to_upper): a..z, æ ø å and
// the other letters whose capital the code page has.
void upper_case_letters(std::string& text);

}  // namespace breko
