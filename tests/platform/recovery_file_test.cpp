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

#include "support/temp_directory.h"

namespace breko::testing {
namespace {

namespace fs = std::filesystem;

class RecoveryFile : public ::testing::Test {
 protected:
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory()))
      out.push_back(entry.path().filename().string());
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
  // A live program's own file: its PID is this process's, and it was just written.
  HostRecoveryStore live(directory());
  live.keep("LIVE");
  write_recovery_file_now();
  const fs::path live_file = live.own_file();
  fs::rename(live_file, directory() / ("breko-" + std::to_string(::getppid()) + "-1.recovery"));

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
  EXPECT_TRUE(found[0].starts_with("breko-" + std::to_string(::getppid()) + "-")) << found[0];
  EXPECT_TRUE(found[1].starts_with("kept-")) << found[1];
  EXPECT_EQ(tree.bytes_of(fs::path("state/breko") / found[1]), "NEWER");
  EXPECT_TRUE(next.left_behind().empty());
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
