// The listing through a real print server: a private scheduler whose queues print into files.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/commands.h"
#include "platform/cp865.h"
#include "platform/cups/cups_printer.h"
#include "support/program_fixture.h"
#include "support/screen_assert.h"
#include "support/temp_directory.h"
#include "listing_text.h"
#include "private_cups.h"

namespace breko::testing {
namespace {

// Each test has a scheduler of its own, which starts without queues, and a CupsPrinter on its
// socket. Tests either call that printer directly or go through print_command, which reaches it by
// way of printer_socket.
class CupsListing : public ProgramTest {
 protected:
  void SetUp() override {
    // Must stay first: the call to home() sets the environment, and that has to happen before
    // anything here calls the library.
    ASSERT_FALSE(home().path().empty());
    // A skip returns from SetUp and the test body is not run, so the tests may count on a running
    // scheduler.
    if (!PrivateCups::scheduler()) GTEST_SKIP() << "cupsd is not installed (package cups-daemon)";
    if (!PrivateCups::filters_reachable())
      GTEST_SKIP() << "the print filters cannot be reached by the user lp (a directory above "
                      "/usr/lib/cups/filter is not searchable by others)";
    ASSERT_TRUE(cups.start()) << cups.error;
    cups_printer = std::make_unique<CupsPrinter>(cups.socket());
    start();
    printer_socket.to = cups_printer.get();
  }

  // The user's own printer settings are the tests': a home of theirs, set before the library's
  // first call (which fixes, once for the process, where it looks), and no default from the
  // environment.
  static const TempDirectory& home() {
    // Static, so all tests in the process share one home. What a test leaves in it is seen by the
    // tests that follow.
    static const TempDirectory dir;
    static const bool set_up = [] {
      std::filesystem::create_directories(dir.path() / ".cups");
      // LPDEST and PRINTER would name a default printer; the other two can move the place where
      // the settings are looked for away from HOME.
      for (const char* name : {"XDG_CONFIG_HOME", "SNAP_COMMON", "LPDEST", "PRINTER"})
        ::unsetenv(name);
      return ::setenv("HOME", dir.path().c_str(), 1) == 0;
    }();
    EXPECT_TRUE(set_up);
    return dir;
  }

  // Declared before the printer, so it is destroyed after it: the printer never outlives the
  // server it talks to.
  PrivateCups cups;
  std::unique_ptr<CupsPrinter> cups_printer;
};

TEST_F(CupsListing, TheDefaultQueueReceivesTheListingByteForByteInUtf8) {
  // "andet" sorts before "listing" and would be chosen if there were no default, so output in
  // "listing" shows that the default was followed.
  ASSERT_TRUE(cups.add_queue("andet")) << cups.error;
  ASSERT_TRUE(cups.add_queue("listing")) << cups.error;
  ASSERT_TRUE(cups.set_default("listing")) << cups.error;
  p.CurrentFileName = cp865::from_utf8("BLÅBÆR.BRK");
  set_source(p.text, {"; Søren Ærø", "START: IND", "       UD", "       STOP"});

  print_command(p);

  // The source lines are padded to 22 characters, not bytes: "; Søren Ærø" is 11 characters and
  // gets 11 blanks, though it takes 14 bytes in UTF-8.
  const std::string expected =
      "\r\n"
      "      BREKO  BINÆR                BLÅBÆR.BRK\r\n"
      "      ======================================\r\n"
      "\r\n\r\n\r\n"
      "      ; Søren Ærø           \r\n"
      "      START: IND            \r\n"
      "             UD             \r\n"
      "             STOP           \r\n"
      "\r\n\r\n\r\n";
  // The server prints after print_command has returned, so the test waits for the full length in
  // bytes before it compares.
  EXPECT_EQ(cups.wait_for_output("listing", expected.size()), expected) << cups.log();
  EXPECT_FALSE(std::filesystem::exists(cups.output_path("andet")));
  EXPECT_EQ(cups_printer->last_error(), "");
}

// Where a listing goes with several printers: without any default, to the first printer the
// server lists (by name: not the first set up); then to the server's default; then to the
// user's own (lpoptions -d, kept in ~/.cups/lpoptions) over the server's.
TEST_F(CupsListing, TheUsersDefaultThenTheServersThenTheFirstPrinter) {
  for (const char* queue : {"zulu", "listing", "alfa"}) ASSERT_TRUE(cups.add_queue(queue)) << cups.error;
  struct Case {
    const char* server_default;  // nullptr: none
    const char* user_default;
    const char* receiving;
  };
  // The order matters: nothing here takes a server default away again, so the case without any
  // must come first. In the last one "zulu" is still the server's default and has to give way to
  // "listing".
  const Case cases[] = {{nullptr, nullptr, "alfa"}, {"zulu", nullptr, "zulu"}, {"zulu", "listing", "listing"}};
  for (const Case& c : cases) {
    if (c.server_default != nullptr) {
      ASSERT_TRUE(cups.set_default(c.server_default)) << cups.error;
    }
    if (c.user_default != nullptr)
      home().put(".cups/lpoptions", std::string("Default ") + c.user_default + "\n");
    // A new printer for each case, so that no choice made under the earlier defaults can carry
    // over.
    CupsPrinter fresh(cups.socket());
    ASSERT_TRUE(fresh.probe()) << fresh.last_error();
    // The line names its receiver, so a listing in the wrong queue shows up as wrong text: "
    // til alfa" and its line end, 16 bytes.
    const std::string line = std::string("      til ") + c.receiving + "\r\n";
    ASSERT_TRUE(fresh.send(line));
    ASSERT_TRUE(fresh.finish()) << fresh.last_error();
    EXPECT_EQ(cups.wait_for_output(c.receiving, line.size()), line) << cups.log();
  }
  std::filesystem::remove(home().path() / ".cups/lpoptions");  // for the tests after this one
  // Each queue was the receiver in exactly one case, so its file must hold that one line and
  // nothing more. The size 0 asks for no minimum, as the listings have already been waited for.
  for (const char* queue : {"zulu", "listing", "alfa"})
    EXPECT_EQ(cups.wait_for_output(queue, 0), std::string("      til ") + queue + "\r\n")
        << queue << " got its own listing only";
}

TEST_F(CupsListing, GentagFindsAPrinterSetUpWhileTheBoxIsShown) {
  int boxes = 0;
  // Runs at each key wait and ignores those without the box. The queue is added at the first box,
  // before the scripted G is taken, so the retry meets a server that has changed.
  frontend.on_wait = [&](const Console& c) {
    if (row_text(c, 10, 6, 39).find("Ingen printer er sat op") == std::string::npos) return;
    if (++boxes == 1) {
      EXPECT_TRUE(cups.add_queue("eneste")) << cups.error;
    }
  };
  frontend.script("G");
  print_command(p);
  // A second box would mean that the retry had not found the new queue.
  EXPECT_EQ(boxes, 1);
  const std::string expected = cp865::to_utf8(listing_of(header_for(""), {""}));
  EXPECT_EQ(cups.wait_for_output("eneste", expected.size()), expected) << cups.log();
}

TEST_F(CupsListing, TheProbeFailsWithoutServerQueueOrAcceptance) {
  CupsPrinter nowhere(cups.dead_socket());
  EXPECT_FALSE(nowhere.probe());
  EXPECT_EQ(nowhere.last_error(), "the print server cannot be reached");
  EXPECT_TRUE(nowhere.none_set_up());

  // The same printer object is probed from here to the end while the server changes, so each probe
  // must ask the server anew and replace the last error.
  EXPECT_FALSE(cups_printer->probe()) << "a server without queues";
  EXPECT_EQ(cups_printer->last_error(), "no printer is set up");
  EXPECT_TRUE(cups_printer->none_set_up());

  ASSERT_TRUE(cups.add_queue("listing")) << cups.error;
  ASSERT_TRUE(cups.reject_jobs("listing")) << cups.error;
  EXPECT_FALSE(cups_printer->probe());
  EXPECT_EQ(cups_printer->last_error(), "listing does not accept jobs");
  EXPECT_FALSE(cups_printer->none_set_up()) << "a printer that is there but not ready";

  ASSERT_TRUE(cups.accept_jobs("listing")) << cups.error;
  EXPECT_TRUE(cups_printer->probe()) << cups_printer->last_error();
}

TEST_F(CupsListing, ACancelledListingNeverReachesTheServer) {
  ASSERT_TRUE(cups.add_queue("listing")) << cups.error;
  ASSERT_TRUE(cups_printer->probe()) << cups_printer->last_error();
  // What is sent is held back until finish, which is why a cancel can drop it without leaving a
  // job behind.
  ASSERT_TRUE(cups_printer->send("      halvt\r\n"));
  cups_printer->cancel();
  EXPECT_FALSE(cups_printer->send("mere\r\n")) << "no listing is open after a cancel";
  EXPECT_TRUE(cups_printer->finish()) << "nothing to hand over";
  EXPECT_EQ(cups.jobs(), "");
  EXPECT_FALSE(std::filesystem::exists(cups.output_path("listing")));
}

TEST_F(CupsListing, AReleaseWhileTheServerIsDownFailsAndCanBeRepeatedWhole) {
  ASSERT_TRUE(cups.add_queue("listing")) << cups.error;
  ASSERT_TRUE(cups_printer->probe()) << cups_printer->last_error();
  ASSERT_TRUE(cups_printer->send("      linie 1\r\n"));
  cups.stop();
  // Sending still succeeds with the server down, as the text is only collected; the failure first
  // shows in finish.
  ASSERT_TRUE(cups_printer->send("      linie 2\r\n"));
  EXPECT_FALSE(cups_printer->finish());
  EXPECT_EQ(cups_printer->last_error(), "the print server cannot be reached");
  ASSERT_TRUE(cups.start()) << cups.error;
  // No new probe or send comes before this: the failed finish kept the text, and the repeat hands
  // over both lines, once each and in order, 30 bytes in all.
  EXPECT_TRUE(cups_printer->finish()) << cups_printer->last_error();
  const std::string expected = "      linie 1\r\n      linie 2\r\n";
  EXPECT_EQ(cups.wait_for_output("listing", expected.size()), expected) << cups.log();
}

}  // namespace
}  // namespace breko::testing
