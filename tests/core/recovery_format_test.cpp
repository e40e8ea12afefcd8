/*
 * Checks the bytes of a recovery file and what can be read back from them. recovery_file_bytes
 * writes four header lines (kind and version, file name, directory, line count), then the text in
 * records of 22 characters with CR LF, then a line of stop marks if there are any.
 * read_recovery_file turns such bytes back into name, directory and text, or gives nothing. The
 * tests send texts both ways and then cut, lengthen or damage the bytes to find where reading must
 * give up.
 */
#include "core/recovery_format.h"

#include <gtest/gtest.h>

#include <string>

namespace breko {
namespace {

SourceText three_lines() {
  SourceText t;
  t.set_line_text(0, "; MIT PROGRAM");
  t.insert_line(1);
  // The letters are single code page bytes, so each takes one of the line's 22 positions.
  t.set_line_text(1, "\tHENT \x91\x9B\x86");  // a TAB and Danish letters are characters too
  t.insert_line(2);
  t.set_line_text(2, "X = 3");
  return t;
}

// Pads with blanks, or cuts, to 22 characters and adds CR LF, so each record is 24 bytes: "X = 3"
// gets 17 blanks.
std::string line(std::string text) {
  text.resize(kLineWidth, ' ');
  return text + "\r\n";
}

TEST(RecoveryFormat, AHeaderWithTheNameAndDirectoryThenTheSourceFile) {
  const std::string bytes = recovery_file_bytes(three_lines(), "PROG.BRK", "C:\\HOME\\PUPIL");
  EXPECT_EQ(bytes, "BREKO recovery 1\r\nPROG.BRK\r\nC:\\HOME\\PUPIL\r\n3\r\n" +
                       line("; MIT PROGRAM") + line("\tHENT \x91\x9B\x86") + line("X = 3"));
  const auto back = read_recovery_file(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file_name, "PROG.BRK");
  EXPECT_EQ(back->directory, "C:\\HOME\\PUPIL");
  EXPECT_TRUE(same_lines(back->text, three_lines()));
}

// Marks are written as line numbers counted from 0, so the first and third lines give "stop 0 2".
TEST(RecoveryFormat, StopMarksFollowTheTextAndAFileWithoutThemStillReads) {
  SourceText marked = three_lines();
  marked.set_mark(0, true);
  marked.set_mark(2, true);
  const std::string bytes = recovery_file_bytes(marked, "PROG.BRK", "C:\\");
  const std::string plain = recovery_file_bytes(three_lines(), "PROG.BRK", "C:\\");
  EXPECT_EQ(bytes, plain + "stop 0 2\r\n") << "after the text, where a reader of texts stops";
  const auto back = read_recovery_file(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, marked);

  const auto old = read_recovery_file(plain);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->text.any_marked());
  // Numbers past the text or no numbers at all are passed over.
  const auto odd = read_recovery_file(plain + "stop 1 7 x 2\r\n");
  ASSERT_TRUE(odd);
  EXPECT_TRUE(odd->text.marked(1));
  EXPECT_FALSE(odd->text.marked(2)) << "reading ends at what is no number";
  EXPECT_TRUE(same_lines(odd->text, three_lines()));
}

// A CR or LF inside a name would end its header line early, so each becomes a question mark of its
// own. The length 6 is given because the string would otherwise end at the NUL.
TEST(RecoveryFormat, ANameTheHeaderCannotHoldIsWrittenWithQuestionMarks) {
  const auto back =
      read_recovery_file(recovery_file_bytes(three_lines(), "A\r\nB", std::string("C:\\X\0Y", 6)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file_name, "A??B");
  EXPECT_EQ(back->directory, "C:\\X?Y");
  EXPECT_TRUE(same_lines(back->text, three_lines()));
}

// An empty name still takes up its header line; without it the directory would be read as the
// name.
TEST(RecoveryFormat, AFullTextAndAnEmptyNameComeBack) {
  SourceText full;
  for (int i = 0; i < kMaxLines; ++i) {
    if (i > 0) full.insert_line(i);
    full.set_line_text(i, "L" + std::to_string(i));
  }
  const auto back = read_recovery_file(recovery_file_bytes(full, "", "C:\\"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file_name, "");
  EXPECT_TRUE(same_lines(back->text, full));
}

TEST(RecoveryFormat, AFileCutShortGivesItsWholeLines) {
  const std::string bytes = recovery_file_bytes(three_lines(), "P", "C:\\");
  // Three records of 24 bytes follow the header, so what is left after taking off 72 is the
  // header's length.
  const std::size_t header = bytes.size() - 3 * line("").size();
  const auto cut = read_recovery_file(bytes.substr(0, bytes.size() - 5));
  ASSERT_TRUE(cut);
  EXPECT_FALSE(cut->complete) << "the header says three lines";
  EXPECT_TRUE(read_recovery_file(bytes)->complete);
  EXPECT_EQ(cut->text.last_line(), 1);
  EXPECT_EQ(cut->text.line_text(1), line("\tHENT \x91\x9B\x86").substr(0, kLineWidth));
  EXPECT_FALSE(read_recovery_file(bytes.substr(0, header + 10))) << "no whole line";
  // The count line "3" with CR LF is 3 bytes, so this cut removes just that line.
  EXPECT_FALSE(read_recovery_file(bytes.substr(0, header - 3))) << "cut in the header";
}

// A file that gives no text is a text the disk had no room for when it begins as a recovery
// file does; anything else is some other file.
TEST(RecoveryFormat, TheBeginningOfARecoveryFileIsKnown) {
  const std::string bytes = recovery_file_bytes(three_lines(), "P", "C:\\");
  // An empty file counts as a beginning; 5 and 16 end inside the first line, and 30 is one byte
  // into the first record, as the header is 29 bytes long. Case matters in the comparison.
  for (const std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{16}, std::size_t{30}})
    EXPECT_TRUE(begins_as_recovery_file(bytes.substr(0, length))) << length;
  for (const std::string other : {"BREKX", "      STOP            \r\n", "breko recovery 1\r\n"})
    EXPECT_FALSE(begins_as_recovery_file(other)) << other;
}

// No more is read than the format can hold: a longer file is none, and a name too long for
// the header is cut so that every file written, stop marks on every line too, can be read back.
TEST(RecoveryFormat, ARecoveryFileHasABoundedSize) {
  SourceText full;
  for (int i = 0; i < kMaxLines; ++i) {
    if (i > 0) full.insert_line(i);
    full.set_line_text(i, "L");
    full.set_mark(i, true);
  }
  // Both names are far over the limit and every line is marked, so each part of the file is as
  // long as it can get.
  const std::string longest =
      recovery_file_bytes(full, std::string(9000, 'N'), std::string(9000, 'D'));
  EXPECT_LE(longest.size(), kMaxRecoveryFileBytes);
  const auto back = read_recovery_file(longest);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file_name, std::string(kMaxRecoveryHeaderValue, 'N'));
  EXPECT_TRUE(back->text.marked(kLastLineIndex)) << "the marks' line fits too";
  EXPECT_FALSE(read_recovery_file(recovery_file_bytes(full, "P", "C:\\") +
                                  std::string(kMaxRecoveryFileBytes, ' ')));
}

// Apart from the first two, each entry has a single fault: another version, a count of 0, a count
// one above the 201 lines a text can hold, a count with a letter after it, and a record of the
// right length that ends in two LFs.
TEST(RecoveryFormat, BytesThatAreNoRecoveryFileGiveNothing) {
  const std::string body = line("X");
  for (const std::string& bytes :
       {std::string(), std::string("      STOP            \r\n"),
        "BREKO recovery 2\r\nP\r\nC:\\\r\n1\r\n" + body, "BREKO recovery 1\r\nP\r\nC:\\\r\n0\r\n" + body,
        "BREKO recovery 1\r\nP\r\nC:\\\r\n202\r\n" + body,
        "BREKO recovery 1\r\nP\r\nC:\\\r\n1x\r\n" + body,
        "BREKO recovery 1\r\nP\r\nC:\\\r\n1\r\n" + std::string(kLineWidth, 'X') + "\n\n"}) {
    EXPECT_FALSE(read_recovery_file(bytes)) << bytes;
  }
}

}  // namespace
}  // namespace breko
