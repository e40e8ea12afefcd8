// breko asm --liste: the memory image beside the text that made it, for a teacher to read next
// to a trace (breko run --trace numbers its steps' lines the same way).
#pragma once

#include <iosfwd>
#include <string>

#include "batch/batch_source.h"

namespace breko {

// One cell: its image fields, then the 1-based number and the text of the line that filled it.
std::string listing_line(int address, std::int32_t word, const SourceText& text, FilledBy by);

// Every cell up to the last one the program fills, a run of cells that no line filled and that
// hold 0 told in one line; then the names, with their addresses, in address order.
void write_listing(std::ostream& out, const ProgramFile& program);

}  // namespace breko
