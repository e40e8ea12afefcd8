// The recovery files on the host: written from a signal handler with the bytes kept ready, one
// file for each program, found again at the next start only when their program is gone.
#include "platform/recovery_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/bytes_read.h"
#include "support/temp_directory.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;

class RecoveryFile : public ::testing::Test {
 protected:
  // The recovery files, and those kept aside; the locks of the programs that run are not.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory()))
      if (entry.path().extension() != ".lock") out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path directory() const { return tree.path() / "state" / "breko"; }
  // Runs `child` in a process of its own; how that process ended, as waitpid gives it.
  static int in_child(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const rlimit no_core{0, 0};  // SIGQUIT would leave a core file
      ::setrlimit(RLIMIT_CORE, &no_core);
      child();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  TempDirectory tree;
};

TEST_F(RecoveryFile, TheBytesKeptAreWrittenOnceWholeAndPrivate) {
  HostRecoveryStore store(directory());
  EXPECT_TRUE(fs::is_directory(directory())) << "made at once, ready for a handler";
  store.keep("FIRST");
  store.keep("THE TEXT\r\n");
  write_recovery_file_now();
  ASSERT_EQ(names(), std::vector<std::string>{store.own_file().filename().string()});
  EXPECT_EQ(tree.bytes_of(fs::relative(store.own_file(), tree.path())), "THE TEXT\r\n");
  EXPECT_EQ(fs::status(store.own_file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(store.own_file());
  write_recovery_file_now();
  EXPECT_TRUE(names().empty()) << "written once";
}

TEST_F(RecoveryFile, NothingKeptWritesNothing) {
  HostRecoveryStore store(directory());
  store.keep("A TEXT");
  store.keep({});
  write_recovery_file_now();
  EXPECT_TRUE(names().empty());
}

// The real signals, each in a process of its own: the file is written, then the signal ends
// the process as it would have; whatever handled it before still runs.
TEST_F(RecoveryFile, EndSignalsWriteTheFileThenEndTheProgram) {
  for (const int sig : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::remove_all(directory());
    const fs::path marker = tree.path() / "restored";
    const int status = in_child([&] {
      // A frontend's handler under ours: it puts the default back and raises again.
      static const fs::path* seen;
      seen = &marker;
      struct sigaction frontend {};
      frontend.sa_handler = [](int s) {
        ::close(::open(seen->c_str(), O_WRONLY | O_CREAT, 0600));
        std::signal(s, SIG_DFL);
        std::raise(s);
      };
      sigaction(sig, &frontend, nullptr);
      HostRecoveryStore store(directory());
      install_recovery_signal_handlers();
      store.keep("TEXT " + std::to_string(sig));
      ::kill(::getpid(), sig);
      std::_Exit(99);  // not reached
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(fs::exists(marker)) << "the frontend's handler ran too";
    fs::remove(marker);
    const auto found = names();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].starts_with("breko-")) << found[0];
    EXPECT_EQ(tree.bytes_of(fs::path("state/breko") / found[0]), "TEXT " + std::to_string(sig));
  }
}

// Started with the end signals held back in its mask, the program still gets them.
TEST_F(RecoveryFile, ASignalBlockedAtTheStartIsLetThrough) {
  const int status = in_child([&] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGHUP);
    sigaddset(&blocked, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    HostRecoveryStore store(directory());
    install_recovery_signal_handlers();
    store.keep("TEXT");
    ::kill(::getpid(), SIGTERM);
    std::_Exit(7);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ASSERT_EQ(names().size(), 1u);
  EXPECT_EQ(tree.bytes_of(fs::path("state/breko") / names()[0]), "TEXT");
}

TEST_F(RecoveryFile, ASignalTheProgramWasToldToIgnoreStaysIgnored) {
  const int status = in_child([&] {
    std::signal(SIGHUP, SIG_IGN);
    HostRecoveryStore store(directory());
    install_recovery_signal_handlers();
    store.keep("TEXT");
    ::kill(::getpid(), SIGHUP);
    std::_Exit(7);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_TRUE(names().empty());
}

// Two programs of one user ended at the same moment: two files, each its own text.
TEST_F(RecoveryFile, TwoProgramsNeverShareAFile) {
  std::vector<pid_t> children;
  for (const char* text : {"ONE", "TWO"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      HostRecoveryStore store(directory());
      install_recovery_signal_handlers();
      store.keep(text);
      ::kill(::getpid(), SIGHUP);
      std::_Exit(99);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) ::waitpid(pid, nullptr, 0);
  std::vector<std::string> texts;
  for (const auto& name : names()) texts.push_back(tree.bytes_of(fs::path("state/breko") / name));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"ONE", "TWO"}));
}

// What the next start finds: the files of programs that are gone, newest first; taken, a file
// is this program's; declined, it is kept aside with its date and not found again.
TEST_F(RecoveryFile, TheNextStartFindsTheFilesOfProgramsThatAreGone) {
  const auto write_as_child = [&](const char* text) {
    in_child([&] {
      HostRecoveryStore store(directory());
      store.keep(text);
      write_recovery_file_now();
    });
  };
  write_as_child("OLDER");
  write_as_child("NEWER");
  auto found = names();
  ASSERT_EQ(found.size(), 2u);
  for (const auto& name : found)
    if (tree.bytes_of(fs::path("state/breko") / name) == "OLDER")
      fs::last_write_time(directory() / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  // A file a live program took: it holds the lock of its stem.
  HostRecoveryStore live(directory());
  live.keep("LIVE");
  write_recovery_file_now();
  const fs::path live_file = live.own_file();
  const std::string live_stem = live_file.stem().string();
  fs::rename(live_file, directory() / (live_stem + "-1.recovery"));

  HostRecoveryStore next(directory());
  const std::vector<std::string> ids = next.left_behind();
  ASSERT_EQ(ids.size(), 2u) << "the live program's file is not offered";
  const auto first = next.take(ids[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "NEWER");
  EXPECT_FALSE(next.take(ids[0])) << "taken once only";
  next.set_taken_aside();
  const auto second = next.take(ids[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, "OLDER");
  next.drop_taken();

  found = names();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], live_stem + "-1.recovery");
  EXPECT_TRUE(found[1].starts_with("kept-")) << found[1];
  EXPECT_EQ(tree.bytes_of(fs::path("state/breko") / found[1]), "NEWER");
  EXPECT_TRUE(next.left_behind().empty());
}

// On a disk that fills up the file keeps what was written, for the next start to offer with its
// end missing or, when nothing could be written, to say so; it is never left half-named.
TEST_F(RecoveryFile, ADiskThatFillsUpLeavesTheFileAsFarAsItGot) {
  for (const rlim_t room : {rlim_t{100}, rlim_t{0}}) {
    SCOPED_TRACE(room);
    fs::remove_all(directory());
    in_child([&] {
      HostRecoveryStore store(directory());
      store.keep(std::string(500, 'T'));
      const FileSizeLimit full(room);
      write_recovery_file_now();
    });
    const auto found = names();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].starts_with("breko-")) << found[0];
    EXPECT_EQ(tree.bytes_of(fs::path("state/breko") / found[0]), std::string(room, 'T'));
  }
}

// A program that has ended but that its parent has not reaped yet is gone: its file is offered
// at once. The lock, not the PID, tells.
TEST_F(RecoveryFile, AProgramEndedButNotReapedIsGone) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    HostRecoveryStore store(directory());
    store.keep("ENDED");
    write_recovery_file_now();
    ::_exit(0);
  }
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
  ASSERT_EQ(::kill(pid, 0), 0) << "a zombie, still there";
  HostRecoveryStore next(directory());
  const std::vector<std::string> ids = next.left_behind();
  ::waitpid(pid, nullptr, 0);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(next.take(ids[0]), "ENDED");
  next.drop_taken();
  EXPECT_TRUE(next.left_behind().empty());
  EXPECT_EQ(std::count_if(fs::directory_iterator(directory()), fs::directory_iterator(),
                          [](const auto& e) { return e.path().extension() == ".lock"; }),
            1) << "once its file is taken, the gone program's lock is cleared away";
}

// Every missing folder is made private, at the start and again when the directory was removed
// while the program ran; a place that takes no file is known at the start.
TEST_F(RecoveryFile, TheFoldersAreMadePrivateEvenWhenRemovedMeanwhile) {
  const fs::path deep = tree.path() / "state" / "a" / "b" / "breko";
  const auto private_folders = [&] {
    for (fs::path p = deep; p != tree.path() / "state"; p = p.parent_path())
      EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
  };
  HostRecoveryStore store(deep);
  EXPECT_TRUE(store.can_keep());
  private_folders();
  store.keep("TEXT");
  fs::remove_all(tree.path() / "state" / "a");
  write_recovery_file_now();
  EXPECT_EQ(tree.bytes_of(fs::relative(store.own_file(), tree.path())), "TEXT");
  private_folders();

  tree.put("blocked", "a file where a folder should be");
  EXPECT_FALSE(HostRecoveryStore(tree.path() / "blocked" / "breko").can_keep());
  EXPECT_FALSE(HostRecoveryStore(fs::path()).can_keep()) << "no HOME";
}

// A recovery file of 2 GB (sparse) is not read whole: take gives what the format could hold
// and a byte more, and the file set aside is kept as it was.
TEST_F(RecoveryFile, AHugeFileIsReadOnlyAsFarAsARecoveryFileGoes) {
  fs::create_directories(directory());
  const fs::path huge = directory() / "breko-1-1.recovery";
  {
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 2LL << 30), 0);
    ::close(fd);
  }

  HostRecoveryStore next(directory());
  const auto before = bytes_read_so_far();
  const auto bytes = next.take("breko-1-1.recovery");
  const auto after = bytes_read_so_far();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kMostRecoveryFileBytes + 1);
  if (before && after) {
    EXPECT_LT(*after - *before, 1 << 20);
  }
  next.set_taken_aside();
  const auto found = names();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].starts_with("kept-")) << found[0];
  EXPECT_EQ(fs::file_size(directory() / found[0]), 2ULL << 30) << "kept, never deleted";
}

TEST_F(RecoveryFile, TheDirectoryComesFromTheEnvironment) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const std::string saved_state = state ? state : "", saved_home = home ? home : "";
  ::setenv("XDG_STATE_HOME", "/x/state", 1);
  ::setenv("HOME", "/home/pupil", 1);
  EXPECT_EQ(recovery_directory(), fs::path("/x/state/breko"));
  ::setenv("XDG_STATE_HOME", "relative", 1);
  EXPECT_EQ(recovery_directory(), fs::path("/home/pupil/.local/state/breko"));
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(recovery_directory(), fs::path("/home/pupil/.local/state/breko"));
  ::unsetenv("HOME");
  EXPECT_EQ(recovery_directory(), fs::path());
  if (state) ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
  if (home) ::setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace breko::testing
