// A new version of a file takes the old one's place only when it was written whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/recovery_file.h"
#include "support/file_size_limit.h"
#include "support/temp_directory.h"
#include "support/unprivileged.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;


class SafeReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.path().empty());
    tree.put("PROG.BRK", kOld);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(tree.path()))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  static constexpr std::string_view kOld = "THE OLD PROGRAM\r\n";
  // Must stay declared before `files`, which is built from its path: members are initialised in
  // the order of declaration.
  TempDirectory tree;
  HostFileSystem files{tree.path()};
};

// The file replaced keeps its old bytes; a new one that could not be written whole does not
// appear at all.
TEST_F(SafeReplace, AWriteFailingHalfwayLeavesTheOldFileAndNoTemporary) {
  for (const char* name : {"PROG.BRK", "NEW.BRK"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TextWriter> writer;
    ASSERT_EQ(files.create_text_file(name, writer), kDosOk);
    EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld) << "nothing changes before the close";
    {
      const FileSizeLimit limit(10);
      EXPECT_EQ(writer->write_line("1234"), kDosOk);
      EXPECT_EQ(writer->write_line("5678"), kDosWriteFault);  // its CR LF no longer fits
      EXPECT_EQ(writer->write_line("9"), kDosWriteFault);
    }
    EXPECT_EQ(writer->close(), kDosWriteFault);
    EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
    EXPECT_EQ(names(), std::vector<std::string>{"PROG.BRK"});
  }
}

TEST_F(SafeReplace, ACompleteCloseReplacesTheFileAndKeepsItsPermissions) {
  // Mode 0640 differs from both a private 0600 and the common default 0644, so finding it again
  // afterwards shows it was carried over from the old file.
  fs::permissions(tree.path() / "PROG.BRK",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::unique_ptr<TextWriter> writer;
  // The lower-case name must reach the existing PROG.BRK; otherwise the listing at the end would
  // hold two files.
  ASSERT_EQ(files.create_text_file("prog.brk", writer), kDosOk);
  EXPECT_EQ(writer->write_line("NEW"), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), "NEW\r\n");
  EXPECT_EQ(fs::status(tree.path() / "PROG.BRK").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names(), std::vector<std::string>{"PROG.BRK"});
}

TEST_F(SafeReplace, AWriterDroppedUnclosedChangesNothing) {
  {
    // Both writers go out of scope unclosed, one over an existing file and one for a new name, so
    // neither changed bytes nor a NEW.BRK may remain.
    std::unique_ptr<TextWriter> writer;
    ASSERT_EQ(files.create_text_file("PROG.BRK", writer), kDosOk);
    EXPECT_EQ(writer->write_line("HALF"), kDosOk);
    std::unique_ptr<TextWriter> new_file;
    ASSERT_EQ(files.create_text_file("NEW.BRK", new_file), kDosOk);
  }
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
  EXPECT_EQ(names(), std::vector<std::string>{"PROG.BRK"});
}

// Run as a user whom permissions bind (root may write any file), in a directory that user may
// write in: only the file's own mode can refuse the replacement.
TEST_F(SafeReplace, AReadOnlyFileIsNotReplaced) {
  const fs::path own = tree.path() / "OWN";
  tree.put("OWN/PROG.BRK", kOld);
  make_reachable(tree.path(), {own, own / "PROG.BRK"});
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  fs::permissions(own / "PROG.BRK", fs::perms::owner_read | fs::perms::group_read |
                                        fs::perms::others_read);
  const bool refused = run_unprivileged([&] {
    HostFileSystem mine(tree.path());
    std::unique_ptr<TextWriter> writer;
    return mine.create_text_file("OWN\\PROG.BRK", writer) == kDosAccessDenied &&
           writer == nullptr;
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(tree.bytes_of("OWN/PROG.BRK"), kOld);
  EXPECT_EQ(std::distance(fs::directory_iterator(own), {}), 1) << "no temporary";
}

TEST_F(SafeReplace, NothingIsCreatedInAReadOnlyDirectory) {
  fs::create_directories(tree.path() / "RO");
  make_reachable(tree.path());
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  fs::permissions(tree.path() / "RO", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  const bool refused = run_unprivileged([&] {
    HostFileSystem mine(tree.path());
    std::unique_ptr<TextWriter> writer;
    return mine.create_text_file("RO\\NEW.BRK", writer) == kDosAccessDenied && writer == nullptr;
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(fs::is_empty(tree.path() / "RO"));
}

TEST_F(SafeReplace, ALinkStaysALinkToTheReplacedFile) {
  fs::create_directories(tree.path() / "REAL");
  tree.put("REAL/TARGET.BRK", kOld);
  // The target is relative to the link's own folder. Renaming a new file onto LINK.BRK itself
  // would turn the link into a plain file and leave TARGET.BRK old.
  fs::create_symlink("REAL/TARGET.BRK", tree.path() / "LINK.BRK");
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("LINK.BRK", writer), kDosOk);
  EXPECT_EQ(writer->write_line("NEW"), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_TRUE(fs::is_symlink(tree.path() / "LINK.BRK"));
  EXPECT_EQ(tree.bytes_of("REAL/TARGET.BRK"), "NEW\r\n");
  // TARGET.BRK alone: no temporary stays beside the real file either.
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.path() / "REAL"), {}), 1);
}

// A link to a file not made yet makes the file where the link points; the link stays.
TEST_F(SafeReplace, ALinkToAMissingFileMakesThatFile) {
  fs::create_directories(tree.path() / "REAL");
  fs::create_symlink("REAL/NEW.BRK", tree.path() / "LINK.BRK");
  // Two hops, CHAIN.BRK to LINK.BRK to REAL/NEW.BRK, so following a single link would not be
  // enough.
  fs::create_symlink("LINK.BRK", tree.path() / "CHAIN.BRK");
  fs::create_symlink("NOWHERE/NEW.BRK", tree.path() / "LOST.BRK");
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("CHAIN.BRK", writer), kDosOk);
  EXPECT_EQ(writer->write_line("NEW"), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_TRUE(fs::is_symlink(tree.path() / "LINK.BRK"));
  EXPECT_TRUE(fs::is_symlink(tree.path() / "CHAIN.BRK"));
  EXPECT_EQ(tree.bytes_of("REAL/NEW.BRK"), "NEW\r\n");
  // A link into a directory that is not there has nowhere to make its file.
  EXPECT_NE(files.create_text_file("LOST.BRK", writer), kDosOk);
  // The writer still held the closed one from above, so this also shows that a failed call clears
  // what was passed in.
  EXPECT_EQ(writer, nullptr);
  EXPECT_FALSE(fs::exists(tree.path() / "NOWHERE"));
}

// A file the user may write, in a directory the user may not write in, is written in place;
// a new file there is still refused, and a failed line, or a disk with no room for the new
// version, still leaves the old content.
TEST_F(SafeReplace, AWritableFileInAReadOnlyDirectoryIsWrittenInPlace) {
  const fs::path ro = tree.path() / "RO";
  tree.put("RO/PROG.BRK", kOld);
  tree.put("RO/KEEP.BRK", kOld);
  tree.put("RO/FULL.BRK", std::string(500, 'O'));
  make_reachable(tree.path(), {ro / "PROG.BRK", ro / "KEEP.BRK", ro / "FULL.BRK"});
  if (!unprivileged_can_reach(tree.path()))
    GTEST_SKIP() << "the user nobody cannot reach the temporary directory";
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const bool ran = run_unprivileged([&] {
    HostFileSystem mine(tree.path());
    std::unique_ptr<TextWriter> writer;
    if (mine.create_text_file("RO\\PROG.BRK", writer) != kDosOk) return false;
    if (writer->write_line("NEW 1") != kDosOk || writer->write_line("NEW 2") != kDosOk)
      return false;
    if (writer->close() != kDosOk) return false;
    std::unique_ptr<TextWriter> refused;
    if (mine.create_text_file("RO\\NEW.BRK", refused) != kDosAccessDenied) return false;
    std::unique_ptr<TextWriter> dropped;
    if (mine.create_text_file("RO\\KEEP.BRK", dropped) != kDosOk) return false;
    dropped->write_line("NOT KEPT");
    dropped.reset();  // unclosed: nothing changes
    std::unique_ptr<TextWriter> full;
    if (mine.create_text_file("RO\\FULL.BRK", full) != kDosOk) return false;
    for (int i = 0; i < 199; ++i) full->write_line(std::string(22, 'N'));
    const FileSizeLimit room(1000);  // for the old file, not for 199 lines
    return full->close() == kDosWriteFault;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(tree.bytes_of("RO/PROG.BRK"), "NEW 1\r\nNEW 2\r\n");
  EXPECT_EQ(tree.bytes_of("RO/KEEP.BRK"), kOld);
  EXPECT_EQ(tree.bytes_of("RO/FULL.BRK"), std::string(500, 'O'));
  EXPECT_FALSE(fs::exists(ro / "NEW.BRK"));
  EXPECT_EQ(std::distance(fs::directory_iterator(ro), {}), 3) << "no temporary";
}

// A file of two names is written in place, so that both names see the new version; a disk
// that has no room for it leaves the old version whole under both, at its old size.
TEST_F(SafeReplace, AHardLinkStaysOneFileAndAFullDiskLeavesItWhole) {
  const std::string old_text(500, 'O');
  tree.put("OLD.BRK", old_text);
  fs::create_hard_link(tree.path() / "OLD.BRK", tree.path() / "OTHER.BRK");
  const auto save = [&](int lines) {
    std::unique_ptr<TextWriter> writer;
    if (files.create_text_file("OLD.BRK", writer) != kDosOk) return kDosGeneralFailure;
    for (int i = 0; i < lines; ++i) {
      std::string line = "LINE " + std::to_string(i);
      line.resize(22, ' ');
      writer->write_line(line);
    }
    return writer->close();
  };
  {
    const FileSizeLimit full(1000);  // room for the old file, not for 199 lines
    EXPECT_EQ(save(199), kDosWriteFault);
  }
  EXPECT_EQ(tree.bytes_of("OLD.BRK"), old_text) << "the old file is untouched";
  EXPECT_EQ(fs::hard_link_count(tree.path() / "OLD.BRK"), 2u);

  EXPECT_EQ(save(2), kDosOk);
  const std::string two = "LINE 0                \r\nLINE 1                \r\n";
  EXPECT_EQ(tree.bytes_of("OLD.BRK"), two) << "shorter than the old: cut to its size";
  EXPECT_EQ(tree.bytes_of("OTHER.BRK"), two) << "the link is kept";
  EXPECT_EQ(save(30), kDosOk);
  EXPECT_EQ(fs::file_size(tree.path() / "OTHER.BRK"), 30u * 24u) << "longer: grown";
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.path()), {}), 3) << "no temporary";
}

// A signal that ends the program in the middle of a save takes the temporary with it.
TEST_F(SafeReplace, ASignalDuringASaveLeavesNoTemporary) {
  const pid_t child = ::fork();
  if (child == 0) {
    HostRecoveryStore store(tree.path() / "state");
    install_recovery_signal_handlers();
    std::unique_ptr<TextWriter> writer;
    files.create_text_file("PROG.BRK", writer);
    writer->write_line("HALF");
    ::kill(::getpid(), SIGTERM);
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(names(), (std::vector<std::string>{"PROG.BRK", "state"}));
  EXPECT_EQ(tree.bytes_of("PROG.BRK"), kOld);
}

}  // namespace
}  // namespace breko::testing
