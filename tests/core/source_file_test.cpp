#include "core/source_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/cp865.h"
#include "support/failing_file_system.h"
#include "support/bytes_read.h"
#include "support/temp_directory.h"
#include "support/text_helpers.h"

namespace breko::testing {
namespace {

using namespace breko::literals;
using Op = FailingFileSystem::Operation;

namespace fs = std::filesystem;

// Gives "L0", "L1" and so on, so a line's text tells its own index.
std::string numbered_lines(int count, std::string_view end = "\r\n") {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "L" + std::to_string(i) + std::string(end);
  return bytes;
}

class SourceFile : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a directory to work in.
  void SetUp() override { ASSERT_FALSE(tree.path().empty()); }

  // Reads the file's bytes as Load does, into a text that held something before.
  SourceReadResult load(std::string_view bytes) {
    tree.put("IN.BRK", bytes);
    text.set_line_text(0, "OLD");
    // A view that is not at its start shows that loading resets it as well as the text.
    view.first_line = 3;
    std::unique_ptr<TextReader> reader;
    EXPECT_EQ(files.open_text_file("IN.BRK", reader), kDosOk);
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // above and the missing reader is caught here before it is used.
    if (!reader) return {};
    return read_source_text(*reader, text, view);
  }

  // The order of these members matters: the host file system is built from the directory's path,
  // and the failing one wraps the host. They are destroyed in reverse, so the directory outlives
  // both.
  TempDirectory tree;
  HostFileSystem host{tree.path()};
  FailingFileSystem files{host};
  SourceText text;
  EditorView view;
};

TEST_F(SourceFile, SavedLinesAre22CharactersAndCrLfInCp865) {
  text.set_line_text(0, "START: HENT X");
  text.insert_line(1);
  text.insert_line(2);
  text.set_line_text(2, "; æøå ÆØÅ"_cp);
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_TRUE(write_source_text(*writer, text));
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_EQ(tree.bytes_of("OUT.BRK"), padded("START: HENT X") + "\r\n" + padded("") + "\r\n" +
                                          padded("; æøå ÆØÅ"_cp) + "\r\n");
}

TEST_F(SourceFile, AnEmptyTextIsSavedAsOneBlankLine) {
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_TRUE(write_source_text(*writer, text));
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_EQ(tree.bytes_of("OUT.BRK"), std::string(22, ' ') + "\r\n");
}

// A line that failed is not forgotten by the lines after it: the write and the close both
// report it, and nothing takes the file's place.
TEST_F(SourceFile, AFailedLineIsReportedByTheWriteAndTheClose) {
  for (int i = 1; i < 5; ++i) text.insert_line(i);
  files.fail(Op::kWrite, 2, kDosWriteFault);
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_FALSE(write_source_text(*writer, text));
  EXPECT_EQ(writer->close(), kDosWriteFault);
  EXPECT_FALSE(std::filesystem::exists(tree.path() / "OUT.BRK"));
}

TEST_F(SourceFile, SaveThenLoadGivesTheSameText) {
  for (int i = 0; i < kMaxLines; ++i) {
    if (i > 0) text.insert_line(i);
    text.set_line_text(i, "LINE " + std::to_string(i) + std::string(" ; ÆØÅ"_cp));
  }
  // A copy is kept to compare with, and the file is read into a separate text so nothing left in
  // the first can hide a loss.
  const SourceText saved = text;
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("RT.BRK", writer), kDosOk);
  EXPECT_TRUE(write_source_text(*writer, text));
  EXPECT_EQ(writer->close(), kDosOk);
  SourceText loaded;
  std::unique_ptr<TextReader> reader;
  ASSERT_EQ(files.open_text_file("RT.BRK", reader), kDosOk);
  // The default result means no long lines, no error and not too many lines, and the default form:
  // padded CP865 with CR LF.
  EXPECT_EQ(read_source_text(*reader, loaded, view), SourceReadResult{});
  ASSERT_EQ(loaded.last_line(), kLastLineIndex);
  for (int i = 0; i < kMaxLines; ++i) EXPECT_EQ(loaded.line_text(i), saved.line_text(i)) << i;
}

// CP865 bytes that are UTF-8 as well (box drawing before accented letters: C3 A6 is "├ª" in
// CP865 and "æ" in UTF-8) would come back changed: such a text is saved in UTF-8.
TEST_F(SourceFile, ATextWhoseCp865BytesReadAsUtf8IsSavedInUtf8) {
  // Both strings are valid UTF-8 by accident: C3 A6 would read as "æ" and E2 82 AC as the euro
  // sign. The writer is given no form here and has to switch to UTF-8 itself, encoding each CP865
  // character so that the same bytes return on loading.
  for (const std::string& chars : {std::string("; \xC3\xA6"), std::string("; \xE2\x82\xAC x")}) {
    SourceText mine;
    mine.set_line_text(0, chars);
    std::unique_ptr<TextWriter> writer;
    ASSERT_EQ(files.create_text_file("RT.BRK", writer), kDosOk);
    EXPECT_TRUE(write_source_text(*writer, mine));
    EXPECT_EQ(writer->close(), kDosOk);
    // The file starts directly with the text, so no byte order mark is put in front when the
    // writer changes the encoding.
    EXPECT_EQ(tree.bytes_of("RT.BRK").substr(0, 2), "; ") << "the line itself";
    std::unique_ptr<TextReader> reader;
    ASSERT_EQ(files.open_text_file("RT.BRK", reader), kDosOk);
    SourceText loaded;
    const SourceReadResult read = read_source_text(*reader, loaded, view);
    EXPECT_EQ(read.form.encoding, SourceForm::Encoding::kUtf8);
    EXPECT_FALSE(read.unknown_characters);
    EXPECT_TRUE(same_lines(loaded, mine)) << loaded.line_text(0);
  }
}

TEST_F(SourceFile, LinesAreCutOrPaddedTo22AndLongOnesReported) {
  struct Case {
    std::string line;
    bool long_lines;
  };
  const Case cases[] = {
      {"HENT 5", false},
      {std::string(22, 'x'), false},
      {std::string(22, 'x') + "y", true},
      {std::string(200, 'z'), true},
  };
  for (const auto& c : cases) {
    const SourceReadResult read = load(c.line + "\r\nNEXT\r\n");
    EXPECT_EQ(read.long_lines, c.long_lines) << c.line.size();
    EXPECT_FALSE(read.too_long);
    EXPECT_EQ(text.line_text(0), padded(c.line.substr(0, 22))) << c.line.size();
    EXPECT_EQ(text.line_text(1), padded("NEXT")) << "the rest of a long line is skipped";
    EXPECT_EQ(text.last_line(), 1);
  }
}

TEST_F(SourceFile, AtMost201LinesAreKept) {
  struct Case {
    int lines;
    bool too_long;
  };
  // 201 lines fit exactly. With 202 the flag is set and the last line kept is index 200, holding
  // "L200"; the surplus is not a read error.
  for (const Case c : {Case{200, false}, Case{201, false}, Case{202, true}, Case{300, true}}) {
    const SourceReadResult read = load(numbered_lines(c.lines));
    EXPECT_EQ(read.too_long, c.too_long) << c.lines;
    EXPECT_FALSE(read.read_error);
    EXPECT_EQ(text.last_line(), std::min(c.lines, kMaxLines) - 1) << c.lines;
    EXPECT_EQ(text.line_text(text.last_line()), padded("L" + std::to_string(text.last_line())));
  }
}

// A 2 GB file (sparse: one line of NULs) or 2 GB of short lines is read no further than what a
// text could come from: its first lines are kept and the file counts as too long.
TEST_F(SourceFile, AHugeFileIsReadOnlyAsFarAsATextGoes) {

  const fs::path path = tree.path() / "HUGE.BRK";
  for (const bool one_line : {true, false}) {
    SCOPED_TRACE(one_line ? "one line of NULs" : "short lines after a long one");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (!one_line) out << std::string(2 * kMostTextFileBytes, 'X') << "\r\n" << numbered_lines(10);
    }
    fs::resize_file(path, 2ULL << 30);
    std::unique_ptr<TextReader> reader;
    ASSERT_EQ(files.open_text_file("HUGE.BRK", reader), kDosOk);
    const auto before = bytes_read_so_far();
    const SourceReadResult read = read_source_text(*reader, text, view);
    const auto after = bytes_read_so_far();
    EXPECT_TRUE(read.too_long);
    EXPECT_TRUE(read.long_lines);
    EXPECT_FALSE(read.read_error);
    EXPECT_EQ(text.last_line(), 0);
    if (before && after) {
      EXPECT_LE(*after - *before, static_cast<long long>(kMostTextFileBytes + 4096));
    }
  }
}

TEST_F(SourceFile, EveryLineEndReadsAlikeAndCtrlZEndsTheFile) {
  SourceReadResult short_lines;  // none of these lines is padded to 22 characters
  short_lines.form.padded = false;
  for (const std::string_view end : {"\r\n", "\r", "\n"}) {
    SourceReadResult expected = short_lines;
    // LF alone changes the expected form. A lone CR is accepted as a line end but reported as CR
    // LF, the default.
    if (end == "\n") expected.form.line_end = LineEnd::kLf;
    EXPECT_EQ(load(numbered_lines(3, end)), expected) << int{end.back()};
    EXPECT_EQ(text.last_line(), 2);
    EXPECT_EQ(text.line_text(2), padded("L2"));
  }
  // The byte 1Ah ends the text, so "REST" is dropped and the two lines before it remain.
  EXPECT_EQ(load("ONE\r\nTWO\r\n\x1AREST\r\n"), short_lines);
  EXPECT_EQ(text.last_line(), 1);
  EXPECT_EQ(text.line_text(1), padded("TWO"));
  // Text after the last line end still counts as a line.
  EXPECT_EQ(load("NO END"), short_lines);
  EXPECT_EQ(text.line_text(0), padded("NO END"));
}

TEST_F(SourceFile, AnEmptyFileGivesOneBlankLineAndAFreshView) {
  // An empty file must clear the old line and the old view, and gives the default form, as for a
  // new text.
  EXPECT_EQ(load(""), SourceReadResult{});
  EXPECT_EQ(text, SourceText{});
  EXPECT_EQ(view, EditorView{});
}

TEST_F(SourceFile, AReadErrorKeepsWhatWasReadBeforeIt) {
  files.fail(Op::kRead, 3, kDosReadFault);
  const SourceReadResult read = load(numbered_lines(10));
  EXPECT_TRUE(read.read_error);
  EXPECT_EQ(text.line_text(1), padded("L1"));
  EXPECT_EQ(text.last_line(), 2);  // the line whose read failed is there, as far as it came
}

// A file of lines padded to 22 characters, each ended by `end`: UTF-8 lines (padded by their
// characters) or CP865 ones.
std::string file_of(std::initializer_list<std::string_view> lines, bool utf8,
                    std::string_view end) {
  std::string bytes;
  for (const std::string_view line : lines) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "æ" (C3 A6) is one
    // character. "HENT æ" is 7 bytes but 6 characters and gets 16 blanks. A line must not exceed
    // 22 characters, or the number of blanks would be negative.
    const auto characters = utf8 ? std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }) : static_cast<std::ptrdiff_t>(line.size());
    bytes += std::string(line) + std::string(static_cast<std::size_t>(kLineWidth - characters), ' ') +
             std::string(end);
  }
  return bytes;
}

// The values stand for encoding, line end, byte order mark and padding. Padding is left out where
// it keeps its default, true; the two short forms set it to false.
constexpr SourceForm kCp865CrLf{};
constexpr SourceForm kCp865Lf{SourceForm::Encoding::kCp865, LineEnd::kLf, false};
constexpr SourceForm kUtf8CrLf{SourceForm::Encoding::kUtf8, LineEnd::kCrLf, false};
constexpr SourceForm kUtf8Lf{SourceForm::Encoding::kUtf8, LineEnd::kLf, false};
constexpr SourceForm kUtf8LfMark{SourceForm::Encoding::kUtf8, LineEnd::kLf, true};
constexpr SourceForm kUtf8LfShort{SourceForm::Encoding::kUtf8, LineEnd::kLf, false, false};
constexpr SourceForm kCp865Short{SourceForm::Encoding::kCp865, LineEnd::kCrLf, false, false};

// A file loaded and saved again unchanged comes back byte for byte, in the form it came in.
TEST_F(SourceFile, EachFormRoundTripsToTheSameBytes) {
  const std::string_view danish[] = {"løkke: HENT æble", "; ÆØÅ é ü §", ""};
  // The literals are UTF-8 in the source, so they are converted for the CP865 variant. The empty
  // third line becomes 22 blanks in both.
  const auto lines = [&](bool utf8, std::string_view end) {
    if (utf8) return file_of({danish[0], danish[1], danish[2]}, true, end);
    return file_of({cp865::from_utf8(danish[0]), cp865::from_utf8(danish[1]), danish[2]}, false,
                   end);
  };
  struct Case {
    const char* what;
    std::string bytes;
    SourceForm form;
  };
  const Case cases[] = {
      {"UTF-8, LF", lines(true, "\n"), kUtf8Lf},
      {"UTF-8, CR LF", lines(true, "\r\n"), kUtf8CrLf},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + lines(true, "\n"), kUtf8LfMark},
      {"CP865, CR LF", lines(false, "\r\n"), kCp865CrLf},
      {"CP865, LF", lines(false, "\n"), kCp865Lf},
      {"ASCII alone is CP865", file_of({"HENT X", "X = 1"}, false, "\n"), kCp865Lf},
      // The low codes as VGA symbols (→ is 1Ah, a Ctrl-Z in CP865); a TAB stays a TAB.
      {"UTF-8 symbols of the low codes", file_of({"; A → X ☺", "; \t¶"}, true, "\n"), kUtf8Lf},
      // As an editor writes them: no trailing blanks, short lines, an empty one.
      {"UTF-8 from an editor", "løkke: HENT æble\n; ÆØÅ\n\n        STOP ; slut\n", kUtf8LfShort},
      {"CP865 from an editor", "HENT X\r\n\r\n; \x91\x9B\x86\r\n", kCp865Short},
  };
  for (const Case& c : cases) {
    const SourceReadResult read = load(c.bytes);
    EXPECT_EQ(read.form, c.form) << c.what;
    EXPECT_FALSE(read.unknown_characters || read.long_lines || read.read_error) << c.what;
    // The text in memory is compared for the plain UTF-8 case here; the byte comparison below
    // covers each case.
    if (c.form == kUtf8Lf && c.bytes == lines(true, "\n")) {
      EXPECT_EQ(text.line_text(0), padded(cp865::from_utf8(danish[0])));
      EXPECT_EQ(text.line_text(1), padded(cp865::from_utf8(danish[1])));
      EXPECT_EQ(text.last_line(), 2);
    }
    std::unique_ptr<TextWriter> writer;
    ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
    // The detected form is passed on. Without it the text would be saved in the default form and
    // the LF and short-line cases would come back changed.
    EXPECT_TRUE(write_source_text(*writer, text, read.form));
    EXPECT_EQ(writer->close(), kDosOk);
    EXPECT_EQ(tree.bytes_of("OUT.BRK"), c.bytes) << c.what;
  }
  EXPECT_EQ(load(file_of({"; A → X ☺", "; \t¶"}, true, "\n")).form, kUtf8Lf);
  // The arrow is held as 1Ah, the smiley as 01h and the pilcrow as 14h, while the TAB stays 09h.
  // The arrow does not end the file, since in UTF-8 it is a character of three bytes and not the
  // byte 1Ah.
  EXPECT_EQ(text.line_text(0).substr(0, 9), "; A \x1A X \x01");
  EXPECT_EQ(text.line_text(1).substr(0, 4), "; \t\x14");
}

// Only a file that is UTF-8 throughout, with a character beyond ASCII, is read as UTF-8.
TEST_F(SourceFile, WhatIsReadAsUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    SourceForm::Encoding encoding;
    std::string_view line0;  // CP865
  };
  using E = SourceForm::Encoding;
  const std::string boxes(22, '\xCD');
  const Case cases[] = {
      {"UTF-8", "æøå\r\n", E::kUtf8, "æøå"_cp},
      {"one byte that is no UTF-8 makes it all CP865", "æ\r\n\x91\r\n", E::kCp865, "├ª"_cp},
      {"CP865 letters", "\x91\x9B\x86\r\n", E::kCp865, "æøå"_cp},
      {"an overlong form is no UTF-8", "\xC1\xA1 æ\r\n", E::kCp865, "┴í ├ª"_cp},
      {"a surrogate is no UTF-8", "\xED\xA0\x80 æ\r\n", E::kCp865, "φáÇ ├ª"_cp},
      {"a sequence cut by the line end is no UTF-8", "æ\xC3\r\n", E::kCp865, "├ª├"_cp},
      // 30 box lines of three bytes each, cut after 92 bytes: in the middle of the 31st.
      {"a long line cut inside a sequence is UTF-8", std::string(cp865::to_utf8(std::string(40, '\xCD'))) + "\r\n",
       E::kUtf8, boxes},
  };
  for (const Case& c : cases) {
    const SourceReadResult read = load(c.bytes);
    EXPECT_EQ(read.form.encoding, c.encoding) << c.what;
    EXPECT_EQ(text.line_text(0), padded(c.line0)) << c.what;
  }
}

TEST_F(SourceFile, Utf8LinesAreCountedInCharacters) {
  const std::string twenty_two = cp865::to_utf8(std::string(22, '\x9B'));  // 44 bytes
  EXPECT_FALSE(load(twenty_two + "\n").long_lines);
  EXPECT_EQ(text.line_text(0), std::string(22, '\x9B'));
  // The "å" is the 23rd character, so the line is long and loses it. The form still says padded,
  // because the line fills its 22 columns.
  const SourceReadResult read = load(twenty_two + "å\n");
  EXPECT_TRUE(read.long_lines);
  EXPECT_EQ(read.form, kUtf8Lf);
  EXPECT_EQ(text.line_text(0), std::string(22, '\x9B'));
}

// A character the code page lacks becomes "?" and is reported, where it stands in the text.
TEST_F(SourceFile, CharactersTheCodePageLacksBecomeQuestionMarks) {
  // The euro sign and the tick take three bytes each in the file but one question mark each in the
  // text, so the characters after them keep their columns.
  SourceReadResult read = load("; 5 € og ✓ æ\r\nSTOP\r\n");
  EXPECT_TRUE(read.unknown_characters);
  EXPECT_EQ(read.form.encoding, SourceForm::Encoding::kUtf8);
  EXPECT_EQ(read.form.line_end, LineEnd::kCrLf);
  EXPECT_EQ(text.line_text(0), padded("; 5 ? og ? æ"_cp));
  EXPECT_EQ(text.line_text(1), padded("STOP"));
  // Cut away with the end of a long line, it is not in the text.
  read = load(std::string(22, 'x') + "€æ\r\n");
  EXPECT_FALSE(read.unknown_characters);
  EXPECT_TRUE(read.long_lines);
}

// Lines short in the file are saved short, also after an edit; a new text is padded.
TEST_F(SourceFile, AnUnpaddedFileIsSavedWithoutTrailingBlanks) {
  SourceReadResult read = load("HENT X\nUD\n");
  EXPECT_FALSE(read.form.padded);
  EXPECT_EQ(text.line_text(1), padded("UD"));
  text.set_line_text(1, "UD    ; ud");
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_TRUE(write_source_text(*writer, text, read.form));
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_EQ(tree.bytes_of("OUT.BRK"), "HENT X\nUD    ; ud\n");
  EXPECT_TRUE(load("").form.padded) << "an empty file is a new text";
  EXPECT_FALSE(load(padded("A") + "\r\nB\r\n").form.padded) << "one short line is enough";
}

TEST_F(SourceFile, MixedLineEndsAreSavedAsCrLf) {
  // A single CR LF among LF ends is enough to give CR LF. LF is reported when each line end
  // present is LF; a last line without an end has no say.
  EXPECT_EQ(load("A\nB\r\nC\n").form.line_end, LineEnd::kCrLf);
  EXPECT_EQ(load("A\nB\nC").form.line_end, LineEnd::kLf) << "a last line without an end";
  EXPECT_EQ(load("A").form.line_end, LineEnd::kCrLf) << "no line end at all";
}

}  // namespace
}  // namespace breko::testing
