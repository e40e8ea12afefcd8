#include "core/source_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp865.h"
#include "support/failing_file_system.h"
#include "support/temp_directory.h"

namespace breko::testing {
namespace {

using namespace breko::literals;
using Op = FailingFileSystem::Operation;

std::string numbered_lines(int count, std::string_view end = "\r\n") {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "L" + std::to_string(i) + std::string(end);
  return bytes;
}

std::string padded(std::string_view text) {
  std::string line(text);
  line.resize(kLineWidth, ' ');
  return line;
}

class SourceFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(tree.path().empty()); }

  // Reads the file's bytes as Load does, into a text that held something before.
  SourceReadResult load(std::string_view bytes) {
    tree.put("IN.BRK", bytes);
    text.set_line_text(0, "OLD");
    view.first_line = 3;
    std::unique_ptr<TextReader> reader;
    EXPECT_EQ(files.open_text_file("IN.BRK", reader), kDosOk);
    if (!reader) return {};
    return read_source_text(*reader, text, view);
  }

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

TEST_F(SourceFile, AFailedLineIsReportedAndTheRestStillWritten) {
  for (int i = 1; i < 5; ++i) text.insert_line(i);
  files.fail(Op::kWrite, 2, kDosWriteFault);
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_FALSE(write_source_text(*writer, text));
  EXPECT_EQ(files.calls(Op::kWrite), 5);
  EXPECT_EQ(writer->close(), kDosWriteFault);
}

TEST_F(SourceFile, SaveThenLoadGivesTheSameText) {
  for (int i = 0; i < kMaxLines; ++i) {
    if (i > 0) text.insert_line(i);
    text.set_line_text(i, "LINE " + std::to_string(i) + std::string(" ; ÆØÅ"_cp));
  }
  const SourceText saved = text;
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("RT.BRK", writer), kDosOk);
  EXPECT_TRUE(write_source_text(*writer, text));
  EXPECT_EQ(writer->close(), kDosOk);
  SourceText loaded;
  std::unique_ptr<TextReader> reader;
  ASSERT_EQ(files.open_text_file("RT.BRK", reader), kDosOk);
  EXPECT_EQ(read_source_text(*reader, loaded, view), SourceReadResult{});
  ASSERT_EQ(loaded.last_line(), kLastLineIndex);
  for (int i = 0; i < kMaxLines; ++i) EXPECT_EQ(loaded.line_text(i), saved.line_text(i)) << i;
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
  for (const Case c : {Case{200, false}, Case{201, false}, Case{202, true}, Case{300, true}}) {
    const SourceReadResult read = load(numbered_lines(c.lines));
    EXPECT_EQ(read.too_long, c.too_long) << c.lines;
    EXPECT_FALSE(read.read_error);
    EXPECT_EQ(text.last_line(), std::min(c.lines, kMaxLines) - 1) << c.lines;
    EXPECT_EQ(text.line_text(text.last_line()), padded("L" + std::to_string(text.last_line())));
  }
}

TEST_F(SourceFile, EveryLineEndReadsAlikeAndCtrlZEndsTheFile) {
  for (const std::string_view end : {"\r\n", "\r", "\n"}) {
    EXPECT_EQ(load(numbered_lines(3, end)), SourceReadResult{}) << int{end.back()};
    EXPECT_EQ(text.last_line(), 2);
    EXPECT_EQ(text.line_text(2), padded("L2"));
  }
  EXPECT_EQ(load("ONE\r\nTWO\r\n\x1AREST\r\n"), SourceReadResult{});
  EXPECT_EQ(text.last_line(), 1);
  EXPECT_EQ(text.line_text(1), padded("TWO"));
  EXPECT_EQ(load("NO END"), SourceReadResult{});
  EXPECT_EQ(text.line_text(0), padded("NO END"));
}

TEST_F(SourceFile, AnEmptyFileGivesOneBlankLineAndAFreshView) {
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

}  // namespace
}  // namespace breko::testing
