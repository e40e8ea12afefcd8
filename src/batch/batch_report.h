// What batch mode writes: the memory image and the report of an assembly error. The results are
// UTF-8, ready for a terminal or a file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/assembly_result.h"
#include "core/machine_core.h"
#include "core/source_text.h"

namespace breko {

// text after blanks that make it `width` characters long (a longer text is not cut).
void append_right_aligned(std::string& out, std::string_view text, std::size_t width);
// The two lower-case hexadecimal digits of a byte.
void append_hex_byte(std::string& out, unsigned char byte);

// One cell of the image: the address in 3 columns, a blank, the word in 6, then the word as the
// symb display shows it, without the blanks that end that field. "  0    543  HENT  31". Every
// field stands apart from the next whatever its value: " 31 -32768  ****   0".
std::string image_line(int address, std::int32_t word);
// The same with the symbolic field whole: always 22 characters.
std::string image_fields(int address, std::int32_t word);
// A line for every cell that is not 0, in address order.
void write_image(std::ostream& out, const MachineState& m);

// A name from the command line as it may be shown in a message: a control character, a C1
// control and a byte that is not UTF-8 become "\xHH" (the bytes of it), so that a name can
// neither act on the terminal nor break the encoding of what is written.
std::string shown_name(std::string_view typed);

// "SHOWN: text" on err, text (CP865) as UTF-8: the message about a file that cannot be read,
// created or written.
void report_file_problem(std::ostream& err, std::string_view shown, std::string_view cp865_text);

// Source text as the editor shows it: every code as its screen glyph, so that a control code
// in a pupil's file prints as a symbol and never acts on the terminal.
std::string glyphs_utf8(std::string_view cp865_text);

// "FILE:LINE:COLUMN: message", the line as it stands in the text (trailing blanks dropped) and
// a caret under the column, each ended by a line end. LINE and COLUMN are 1-based; COLUMN is
// the start of the token read last, which is 24, past the line, for the end of the line.
std::string assembly_error_report(std::string_view file_utf8, const SourceText& text,
                                  const AssemblyResult& result);

}  // namespace breko
