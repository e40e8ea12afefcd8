// What batch mode writes: the memory image and the report of an assembly error. The results are
// UTF-8, ready for a terminal or a file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/assembly_result.h"
#include "core/source_text.h"
#include "core/machine_core.h"

namespace breko {

// One cell of the image: the address in 3 columns, the word in 6, then the word as the symb
// display shows it, without the blanks that end that field. "  0   543  HENT  31".
std::string image_line(int address, std::int32_t word);
// A line for every cell that is not 0, in address order.
void write_image(std::ostream& out, const MachineState& m);

// Source text as the editor shows it: every code as its screen glyph, so that a control code
// in a pupil's file prints as a symbol and never acts on the terminal.
std::string glyphs_utf8(std::string_view cp865_text);

// "FILE:LINE:COLUMN: message", the line as it stands in the text (trailing blanks dropped) and
// a caret under the column, each ended by a line end. LINE and COLUMN are 1-based; COLUMN is
// the start of the token read last, which is 24, past the line, for the end of the line.
std::string assembly_error_report(std::string_view file_utf8, const SourceText& text,
                                  const AssemblyResult& result);

}  // namespace breko
