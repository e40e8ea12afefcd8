// The invariant that Save and Load keep a text: saved with Save's writer, in the form Save
// would write it in, and loaded again with Load's reader, it comes back the same text (the form
// read back may differ where the bytes do not tell: UTF-8 of ASCII only is CP865 as well). Shared by
// the fuzz targets and the reliability tests, so it uses no test framework.
#pragma once

#include <memory>
#include <string>

#include "core/source_file.h"
#include "core/source_text.h"
#include "platform/file_system.h"

namespace breko::testing {

// Empty when `text` survives a save to `name` in `files` and a load from there; else what was
// lost. The file is left behind.
inline std::string round_trip_problem(FileSystem& files, const std::string& name,
                                      const SourceText& text, const SourceForm& form) {
  std::unique_ptr<TextWriter> writer;
  if (files.create_text_file(name, writer) != kDosOk) return "the round trip's file cannot be made";
  const bool written = write_source_text(*writer, text, form);
  if (writer->close() != kDosOk || !written) return "the round trip's file cannot be written";
  std::unique_ptr<TextReader> reader;
  if (files.open_text_file(name, reader) != kDosOk) return "the round trip's file cannot be opened";
  SourceText back;
  EditorView view;
  const SourceReadResult read = read_source_text(*reader, back, view);
  reader->close();
  if (read.read_error) return "the text saved could not be read back";
  if (read.too_long) return "the text saved was read back as too long";
  if (read.long_lines) return "the text saved was read back with long lines";
  if (read.unknown_characters) return "the text saved was read back with unknown characters";
  if (back.last_line() != text.last_line())
    return "a text of " + std::to_string(text.last_line() + 1) + " lines came back with " +
           std::to_string(back.last_line() + 1);
  for (int i = 0; i <= text.last_line(); ++i)
    if (back.line_text(i) != text.line_text(i))
      return "line " + std::to_string(i + 1) + " was saved as \"" + std::string(text.line_text(i)) +
             "\" and came back as \"" + std::string(back.line_text(i)) + "\"";
  return {};
}

}  // namespace breko::testing
