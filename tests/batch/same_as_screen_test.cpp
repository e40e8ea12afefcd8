// breko asm lists what HurtigAssemblering writes for the same file, and each word as the
// memory window shows it in symb mode.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <sstream>

#include "batch/batch.h"
#include "batch_fixture.h"
#include "core/source_file.h"
#include "support/program_fixture.h"
#include "platform/cp865.h"
#include "support/screen_assert.h"
#include "support/temp_directory.h"

namespace breko::testing {
namespace {

// The number right-aligned in the columns [from, from + width) of a line.
int number_in(std::string_view line, std::size_t from, std::size_t width) {
  const std::string_view field = line.substr(from, width);
  const std::size_t digits = field.find_first_not_of(' ');
  int n = 0;
  const auto [end, ec] = std::from_chars(field.data() + digits, field.data() + field.size(), n);
  EXPECT_TRUE(ec == std::errc() && end == field.data() + field.size()) << line;
  return n;
}

class SameAsScreen : public ProgramTest {
 protected:
  // breko asm on `file`, then the same file read into the editor as Load reads it, then B, H
  // and a key for the message: the image listed is what the screen shows.
  void expect_image_as_on_screen(FileSystem& source, const std::string& file) {
    TextSource no_input{""};
    std::ostringstream out, err;
    const std::vector<std::string> args = {"asm", file};
    ASSERT_EQ(batch_main(args, no_input, out, err, source), 0) << err.str();

    start();
    std::unique_ptr<TextReader> reader;
    ASSERT_EQ(source.open_text_file(cp865::from_utf8(file), reader), kDosOk);
    read_source_text(*reader, p.text, p.view);
    p.display.mode = DisplayMode::kSymb;
    frontend.script("B", "H", after_polls(1000000), "x");
    run_main_loop();
    ASSERT_EQ(p.assembly.AssemblyStatus, 0);

    std::array<std::int32_t, kCellCount> listed{};
    for (const std::string& line : lines_of(out.str())) {
      const int address = number_in(line, 0, 3);
      const int word = number_in(line, 4, 6);
      listed[static_cast<std::size_t>(address)] = word;
      // The memory window shows cells 0..31: columns 49 and 68, rows 6..21.
      if (address < 32) {
        const int col = address < 16 ? 49 : 68;
        std::string symbolic = line.substr(10);
        symbolic.resize(12, ' ');
        EXPECT_EQ(row_text(console, address % 16 + 6, col, col + 11), symbolic)
            << file << " cell " << address;
      }
    }
    EXPECT_EQ(listed, p.machine.cells) << file;
  }
};

class SameAsScreenForExamples : public SameAsScreen,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(SameAsScreenForExamples, ImageEqualsTheCellsOfHurtigAssemblering) {
  HostFileSystem examples{std::filesystem::path(BREKO_SOURCE_DIR) / "examples"};
  expect_image_as_on_screen(examples, GetParam());
}

// Names that differ only in the case of æ, ø or å are one name in both.
TEST_F(SameAsScreen, DanishNamesInAnyCase) {
  TempDirectory tree;
  tree.put("LØKKE.BRK", cp865::from_utf8("løkke: IND æble\r\n"
                                         "       UD ÆBLE\r\n"
                                         "       HNUL SLUT\r\n"
                                         "       HOP LØKKE\r\n"
                                         "slut:  STOP\r\n"
                                         "Æble = 5\r\n"));
  HostFileSystem danish{tree.path()};
  expect_image_as_on_screen(danish, "LØKKE.BRK");
}

// A file from a modern editor, UTF-8 with LF, reads alike in both.
TEST_F(SameAsScreen, Utf8FileWithLf) {
  TempDirectory tree;
  tree.put("ØVELSE.BRK",
           "; øvelse → €\nløkke: IND æble\n       UD ÆBLE\n"
           "       HNUL SLUT\n       HOP LØKKE\nslut:  STOP\nÆble = 5\n");
  HostFileSystem utf8{tree.path()};
  expect_image_as_on_screen(utf8, "ØVELSE.BRK");
}

INSTANTIATE_TEST_SUITE_P(Examples, SameAsScreenForExamples,
                         ::testing::Values("INDUD.BRK", "TAELLER.BRK", "GANGE.BRK", "STOERST.BRK"),
                         [](const auto& tc) {
                           const std::string name = tc.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace breko::testing
