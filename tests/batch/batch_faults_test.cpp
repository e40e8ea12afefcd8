// The faults a teacher's script met in batch mode, on batch_main: image fields that ran
// together, lost output passed off as success, an input line held whole in memory, and names
// echoed raw to the terminal. The real program on a full disk, a closed stdout and /dev/zero is
// in batch_e2e_test.cpp.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "batch/batch.h"
#include "batch/batch_input.h"
#include "batch/batch_report.h"
#include "batch_fixture.h"

namespace breko::testing {
namespace {

TEST(ImageLine, EveryFieldStandsApartWhateverItsValue) {
  const std::pair<std::pair<int, std::int32_t>, const char*> cases[] = {
      {{254, -24029}, "254 -24029  ****  35"}, {{255, -32768}, "255 -32768  ****   0"},
      {{0, 32767}, "  0  32767  **** 255"},    {{9, -10000}, "  9 -10000  **** 240"},
      {{100, 2335}, "100   2335  UD    31"},
  };
  for (const auto& [cell, line] : cases) {
    EXPECT_EQ(image_line(cell.first, cell.second), line);
    // Blanks split the line into address, word and the symbolic form.
    std::istringstream fields(image_line(cell.first, cell.second));
    int address = 0;
    std::int32_t word = 0;
    fields >> address >> word;
    EXPECT_EQ(address, cell.first);
    EXPECT_EQ(word, cell.second);
  }
}

TEST(ShownName, ControlCharactersAndBytesThatAreNoUtf8AreEscaped) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"PROG.BRK", "PROG.BRK"},
      {"æble/SØ.BRK", "æble/SØ.BRK"},
      {"\x1b[2Jx", "\\x1b[2Jx"},
      {"a\tb\nc\x7f", "a\\x09b\\x0ac\\x7f"},
      {"\xc2\x9b[2J", "\\xc2\\x9b[2J"},  // C1 CSI, which some terminals obey in UTF-8
      {"x\xff-y", "x\\xff-y"},
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(shown_name(typed), shown) << shown;
}

TEST_F(BatchTest, EveryMessageThatRepeatsANameShowsItEscaped) {
  put_source("P.BRK", {"      STOP"});
  dir.put("C.TST", "1 => 1\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"asm", "\x1b[2Jx"}, "\\x1b[2Jx.BRK: Fejl i filnavn\n"},
      {{"run", "N\xff.BRK"}, "N\\xff.BRK: Fil findes ikke\n"},
      {{"asm", "P.BRK", "\x1b]2;x\x07"}, "\\x1b]2;x\\x07.BRK: Fejl i filnavn\n"},
      {{"run", "--trace", "\x1b[m", "P.BRK"}, "\\x1b[m: Fejl i filnavn\n"},
      {{"test", "\x1b[1m.TST", "P.BRK"}, "\\x1b[1m.TST: Fejl i filnavn\n"},
  };
  for (const auto& [args, err] : cases) {
    const BatchOutcome o = batch(args);
    EXPECT_EQ(o.status, batch_status::kNoFile);
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
  }
  const BatchOutcome table = batch({"test", "C.TST", "\x1b[2J"});
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("\\x1b[2J.BRK  0/1  kan ikke læses: Fejl i filnavn"), std::string::npos)
      << table.out;
}

// A stream whose device takes `room` bytes and then fails, as a full disk does.
class FullDevice : public std::streambuf {
 public:
  explicit FullDevice(std::size_t room) : room_(room) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (room_ == 0) return traits_type::eof();
    --room_;
    written += traits_type::to_char_type(c);
    return c;
  }

 public:
  std::string written;

 private:
  std::size_t room_;
};

class BatchFaults : public BatchTest {
 protected:
  // batch_main with standard output on a device that takes `room` bytes.
  BatchOutcome batch_into(std::vector<std::string> args, std::size_t room) {
    TextSource in{""};
    FullDevice device(room);
    std::ostream out(&device);
    std::ostringstream err;
    BatchOutcome o;
    o.status = batch_main(args, in, out, err, files);
    o.out = device.written;
    o.err = err.str();
    return o;
  }
};

TEST_F(BatchFaults, OutputThatCannotBeWrittenEndsWithAMessageAndStatus2) {
  put_source("P.BRK", {"      STOP", "X = 5"});
  put_source("LOOP.BRK", {"L:    UD X", "      HOP L", "X = 7"});
  const BatchOutcome image = batch_into({"asm", "P.BRK"}, 0);
  EXPECT_EQ(image.status, batch_status::kNoFile);
  EXPECT_EQ(image.err, "breko: Fejl under skrivning på standard-output\n");

  // UD fails once the device is full: the run stops there rather than running on unseen.
  const BatchOutcome run = batch_into({"run", "LOOP.BRK"}, 10);
  EXPECT_EQ(run.status, batch_status::kNoFile);
  EXPECT_EQ(run.out, "7\n7\n7\n7\n7\n");
  EXPECT_EQ(run.err,
            "Maskinkodeprogram afbrudt (fejl under skrivning af UD): A = 0, P = 1, "
            "udførte ordrer: 11\n"
            "breko: Fejl under skrivning på standard-output\n");

  dir.put("C.TST", "=>\n");
  EXPECT_EQ(batch_into({"test", "C.TST", "P.BRK"}, 5).status, batch_status::kNoFile);
}

// A source that gives `text` and then fails, as a read from a broken device does.
class FailingSource final : public ByteSource {
 public:
  explicit FailingSource(std::string text) : text_(std::move(text)) {}
  std::ptrdiff_t read(char* to, std::size_t size) override {
    if (text_.empty()) return -1;
    const std::size_t n = std::min(size, text_.size());
    text_.copy(to, n);
    text_.erase(0, n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string text_;
};

TEST_F(BatchTest, AReadErrorOnStandardInputIsAnErrorNotTheEndOfInput) {
  put_source("SUM.BRK", {"      IND X", "      IND Y", "      HENT X", "      ADD Y", "      GEM X",
                         "      UD X", "      STOP", "X = 0", "Y = 0"});
  FailingSource in("5\n");
  std::ostringstream out, err;
  const std::vector<std::string> args = {"run", "SUM.BRK"};
  EXPECT_EQ(batch_main(args, in, out, err, files), batch_status::kNoFile);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "Maskinkodeprogram afbrudt (fejl under læsning af input under IND): A = 0, P = 2, "
            "udførte ordrer: 2\n"
            "breko: Fejl under læsning af standard-input\n");
}

// The reader keeps no more of a line than decides what IND stores: whatever the line's length,
// the value is the one the whole line would give.
TEST(IndLineReader, ALineOfAnyLengthGivesWhatTheWholeLineWould) {
  const std::string mega(1 << 20, 'x');
  const std::string blanks(1 << 20, ' ');
  const std::string lines[] = {
      "42",
      "  -7\t",
      "12345 6",
      "12345      ",
      "1234567",
      "  12 " + blanks,
      blanks + "17",
      "9" + blanks + "x",
      "12" + mega,
      mega,
      std::string(1 << 20, '\0'),
      "+12\r",
      "",
      "\r",
      blanks,
      "99999",
  };
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  input += "8";  // the last line needs no line end
  TextSource source(input);
  IndLineReader reader(source);
  for (const std::string& line : lines) {
    const std::optional<std::int32_t> whole = ind_line_value(line);
    const IndRead read = reader.read();
    if (whole) {
      EXPECT_EQ(read, (IndRead{IndRead::Kind::kNumber, *whole})) << line.substr(0, 20);
    } else {
      EXPECT_EQ(read.kind, IndRead::Kind::kEmpty) << line.substr(0, 20);
    }
  }
  EXPECT_EQ(reader.read(), (IndRead{IndRead::Kind::kNumber, 8}));
  EXPECT_EQ(reader.read().kind, IndRead::Kind::kEnd);
  EXPECT_EQ(reader.read().kind, IndRead::Kind::kEnd);
}

TEST(IndLineReader, AReadErrorInsideALongLineIsAnError) {
  FailingSource source("1" + std::string(200000, '2'));
  IndLineReader reader(source);
  EXPECT_EQ(reader.read().kind, IndRead::Kind::kError);
}

}  // namespace
}  // namespace breko::testing
