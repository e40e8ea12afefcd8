/*
 * Runs PRINT, mostly straight through print_command, against scripted keys, a console that can be
 * read back and a printer double, and compares the finished listing byte for byte. A test sets the
 * source text, the failures the printer is to show and the keys, and afterwards looks at the
 * printer's counters, the recorded boxes and the screen. Keys have to be scripted before the call,
 * because print_command polls for them between source lines and reads them at its boxes. Failures
 * are staged at three points, the probe, a line being sent and the final release, with G and A
 * answered at each.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "platform/cp865.h"
#include "commands/printing.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "listing_text.h"
#include "support/printer_double.h"

namespace breko::testing {
namespace {

using namespace breko::literals;

class Printing : public ProgramTest {
 protected:
  void SetUp() override {
    start();
  }

  void set_text(std::initializer_list<std::string_view> lines) { set_source(p.text, lines); }

  // Records the message box each time the program waits while one is up.
  void record_boxes() {
    // The hook adds one entry per wait, not per box: a box that gets a wrong key and waits again
    // is recorded twice. Waits that show none of the three texts are passed over. The region is 34
    // columns by 4 rows, the frame plus one column on either side, which is the shape of the
    // expected boxes below.
    frontend.on_wait = [this](const Console& c) {
      const std::string box = region_text(c, 6, 9, 39, 12);
      if (box.find("Printer ikke klar") != std::string::npos ||
          box.find("Ingen printer er sat op") != std::string::npos ||
          box.find("Ønskes printeroutput") != std::string::npos) {
        boxes.push_back(box);
        box_attrs.push_back(c.cell(20, 10).attr);
      }
    };
  }

  std::vector<std::string> boxes;
  // Kept in step with boxes: entry i is the attribute of column 20, row 10, on the box's first
  // text row, taken at the same wait.
  std::vector<int> box_attrs;
};

const std::string kNotReadyBox =
    " ╔══════════════════════════════╗ \n"
    " ║       Printer ikke klar      ║ \n"
    " ║    G)entag  eller  A)fbryd   ║ \n"
    " ╚══════════════════════════════╝ ";

const std::string kStopBox =
    " ╔══════════════════════════════╗ \n"
    " ║     Ønskes printeroutput     ║ \n"
    " ║        stoppet (j/n)?        ║ \n"
    " ╚══════════════════════════════╝ ";

TEST_F(Printing, AnEmptyProgramPrintsHeaderRuleOneBlankLineAndTrailer) {
  print_command(p);
  ASSERT_EQ(printer.printed.size(), 1u);
  // A hex escape takes in every hex digit that follows it. The R after \x92 is not one, so the
  // escape ends there; a letter from A to F in that place would need the literal split in two.
  EXPECT_EQ(printer.printed[0], "\r\n"
                                "      BREKO  BIN\x92R                          \r\n"
                                "      ======================================\r\n"
                                "\r\n\r\n\r\n"
                                "                            \r\n"
                                "\r\n\r\n\r\n");
  EXPECT_FALSE(printer.open);
  EXPECT_EQ(printer.cancels, 0);
  // The notice is 24 characters long and 56 blanks fill the 80 columns, so it still stands alone
  // on row 3 when printing is over.
  EXPECT_EQ(row_text(console, 3), "Der udskrives på printer" + std::string(56, ' '));
  EXPECT_EQ(row_text(console, 1, 36, 44), "  PRINT  ");
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Printing, EverySourceLineIsIndentedBySixBlanksInTheCodePage) {
  p.CurrentFileName = "SUM.BRK";
  set_text({"START: IND", "       UD", "; Ææ Øø Åå", "       STOP", ""});
  print_command(p);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for("SUM.BRK"), {"START: IND", "       UD",
                                                                 "; Ææ Øø Åå", "       STOP", ""}));
  // The bytes are spelled out here so that the conversion is checked without relying on
  // listing_of.
  EXPECT_NE(printer.printed[0].find("      ; \x92\x91 \x9D\x9B \x8F\x86"), std::string::npos)
      << "CP865 bytes go to the channel; the channel converts them for its host";
}

TEST_F(Printing, TheFileNameEndsInColumn44UnlessItHas26CharactersOrMore) {
  struct Case {
    std::string name;
    std::string header;
  };
  // The lead is 18 bytes in the code page, where Æ takes one. With a field of 26 the name ends in
  // column 44: 25 X's get one blank before them, 26 Y's none, and 40 Z's are neither cut nor moved
  // left but run on to column 58.
  constexpr std::string_view kLead = "      BREKO  BINÆR"_cp;
  const std::string lead(kLead);
  const std::vector<Case> cases = {
      {"", lead + std::string(26, ' ')},
      {"A", lead + std::string(25, ' ') + "A"},
      {"C:\\BREKO\\OPGAVE1.BRK", lead + "      C:\\BREKO\\OPGAVE1.BRK"},
      {std::string(25, 'X'), lead + " " + std::string(25, 'X')},
      {std::string(26, 'Y'), lead + std::string(26, 'Y')},
      {std::string(40, 'Z'), lead + std::string(40, 'Z')},
  };
  for (const Case& c : cases) {
    p.CurrentFileName = c.name;
    printer.printed.clear();
    print_command(p);
    ASSERT_EQ(printer.printed.size(), 1u) << c.name;
    EXPECT_EQ(printer.printed[0], listing_of(c.header, {""})) << c.name;
  }
  EXPECT_EQ(p.CurrentFileName, std::string(40, 'Z')) << "printing leaves the name as it is";
}

TEST_F(Printing, APrinterOffAtTheStartIsProbedAgainOnAnyKeyButA) {
  // G, another letter and an extended key all mean G)entag.
  printer.probe_failures = 3;
  record_boxes();
  const Screen before = console.screen();
  // One key answers each of the three failed probes, so the fourth probe succeeds, and three boxes
  // with one beep each have been shown by then.
  frontend.script("G", "x", F1);
  print_command(p);
  EXPECT_EQ(printer.probes, 4);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], kNotReadyBox);
  EXPECT_EQ(box_attrs[0], 0x74) << "ErrorColours";
  EXPECT_EQ(frontend.bells(), 3);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {""}))
      << "failed probes send nothing: one empty line leads";
  EXPECT_FALSE(console.console_key_pressed()) << "F1 is read whole: nothing of it is left";
  // cell counts columns and rows from 1, at counts from 0, hence the subtraction.
  for (int row = 9; row <= 12; ++row)
    for (int col = 6; col <= 39; ++col)
      ASSERT_EQ(console.cell(col, row), before.at(col - 1, row - 1)) << "the box is closed";
}

TEST_F(Printing, AOrLowerCaseAAtTheProbeEndsPrintWithoutOutputOrRelease) {
  for (const char* key : {"A", "a"}) {
    // The counters add up over calls, so each key starts from a fresh double; otherwise the second
    // turn would see two probes.
    printer = PrinterDouble{};
    printer.probe_failures = 1;
    frontend.script(key);
    print_command(p);
    EXPECT_EQ(printer.probes, 1) << key;
    EXPECT_TRUE(printer.printed.empty()) << key;
    EXPECT_EQ(printer.finishes, 0) << key;
    EXPECT_EQ(row_text(console, 3), std::string(80, ' ')) << "no \"Der udskrives\" after " << key;
  }
}

TEST_F(Printing, AHostWithoutAPrinterIsNeverReadyAndSaysNoneIsSetUp) {
  NoPrinter none;
  // Redirecting the socket is enough to swap the printer for print_command. The g probes again and
  // brings up the second box, which the A then ends.
  printer_socket.to = &none;
  record_boxes();
  frontend.script("g", "A");
  print_command(p);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            " ╔══════════════════════════════╗ \n"
            " ║    Ingen printer er sat op   ║ \n"
            " ║    G)entag  eller  A)fbryd   ║ \n"
            " ╚══════════════════════════════╝ ");
  EXPECT_EQ(box_attrs[1], 0x74) << "ErrorColours";
}

TEST_F(Printing, AFailedLineInTheMiddleIsSentAgainAfterG) {
  set_text({"LINIE 1", "LINIE 2", "LINIE 3"});
  // Sends: probe 1, header 2, rule 3, line ends 4..7, source lines 8..10.
  printer.failing_sends = {9, 10};
  record_boxes();
  // The answers are held back from the polls between lines; the box reads them at once.
  frontend.script(after_polls(1000), "G", "g");
  print_command(p);
  // Send 9 is LINIE 2. Its repeat is send 10 and fails too, so there are two boxes and the line
  // gets through as send 11. LINIE 3 follows as send 12, and the listing has no line missing or
  // doubled.
  EXPECT_EQ(boxes, std::vector<std::string>(2, kNotReadyBox));
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {"LINIE 1", "LINIE 2", "LINIE 3"}));
  EXPECT_EQ(printer.probes, 1) << "a failed line is sent again, not probed";
}

TEST_F(Printing, AAfterAFailedLineEndsAtOnceAndDropsTheListing) {
  set_text({"LINIE 1", "LINIE 2", "LINIE 3"});
  printer.failing_sends = {9};
  frontend.script(after_polls(1000), "A");
  print_command(p);
  // LINIE 1 had already gone out as send 8, so unlike an A at the probe this one has an open
  // listing to cancel.
  EXPECT_EQ(printer.cancels, 1) << "nothing half-printed comes out";
  EXPECT_FALSE(printer.open) << "no listing left open";
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_EQ(printer.finishes, 0);
}

TEST_F(Printing, AFailedReleaseIsRepeatedOnGAndDroppedOnA) {
  printer.finish_failures = 1;
  record_boxes();
  frontend.script(after_polls(1000), "G");
  print_command(p);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(printer.printed.size(), 1u);
  // The failed release counts as well: one that fails and one that succeeds after G, while the
  // listing itself is printed once.
  EXPECT_EQ(printer.finishes, 2);

  printer = PrinterDouble{};
  printer.finish_failures = 1;
  frontend.script(after_polls(1000), "a");
  print_command(p);
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_EQ(printer.cancels, 1);
}

TEST_F(Printing, EscThenNoGoesOnWithTheNextLine) {
  set_text({"LINIE 1", "LINIE 2", "LINIE 3"});
  record_boxes();
  // Esc is met at the first poll, after LINIE 1. One box then waits twice, for the x and for the
  // n, and LINIE 2 must follow with nothing lost or repeated.
  frontend.script(Esc, "x", "n");
  print_command(p);
  EXPECT_EQ(boxes, std::vector<std::string>(2, kStopBox)) << "the x beeps and is asked again";
  EXPECT_EQ(box_attrs[0], 0x70) << "DialogColours";
  EXPECT_EQ(frontend.bells(), 2) << "the box beeps; so does the x";
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {"LINIE 1", "LINIE 2", "LINIE 3"}));
}

TEST_F(Printing, EscThenYesEndsTheListingAfterTheCurrentLineWithItsTrailer) {
  set_text({"LINIE 1", "LINIE 2", "LINIE 3", "LINIE 4"});
  // The key turns up at the second poll, that is after the second line.
  frontend.script(after_polls(1), Esc, "j");
  print_command(p);
  ASSERT_EQ(printer.printed.size(), 1u);
  // A yes leaves out LINIE 3 and LINIE 4 but still sends the trailer and releases the listing, so
  // it is printed and not cancelled, unlike an A after a failure.
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {"LINIE 1", "LINIE 2"}));
  EXPECT_EQ(printer.cancels, 0);
}

TEST_F(Printing, OtherKeysWhilePrintingAreDropped) {
  set_text({"LINIE 1", "LINIE 2", "LINIE 3"});
  // Three keys for three source lines: the polls between lines must use them all up, with no beep
  // and no box.
  frontend.script("q", F1, Tab);
  print_command(p);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {"LINIE 1", "LINIE 2", "LINIE 3"}));
  EXPECT_EQ(frontend.keys_left(), 0u);
  EXPECT_EQ(frontend.bells(), 0);
}

TEST_F(Printing, PrintIsReachedFromTheMainMenu) {
  set_text({"       STOP"});
  frontend.script("P");
  run_main_loop();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0], listing_of(header_for(""), {"       STOP"}));
  // The menu title covers columns 36 to 44, where PRINT had put its own title.
  EXPECT_EQ(row_text(console, 1, 35, 45), " HOVEDMENU ") << "the main loop draws its menu again";
}

}  // namespace
}  // namespace breko::testing
