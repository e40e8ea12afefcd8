// The real program: "breko run" on an example file, with standard input and output as a shell
// gives them. Skipped while the program's command line does not hand "run" to batch mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_directory.h"

namespace breko::testing {
namespace {

struct Finished {
  int status = -1;  // the exit status; -1 when it did not start or did not exit normally
  std::string out, err;
};

// Runs the program in the source tree with `input` on its standard input; no shell is involved.
Finished run_breko(const std::vector<std::string>& args, const std::string& input) {
  Finished f;
  TempDirectory dir;
  dir.put("in", input);
  const std::string breko = std::string(BREKO_BINARY_DIR) + "/breko";
  std::vector<std::string> argv_text = {breko};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (dir.path() / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir.path() / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (dir.path() / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, BREKO_SOURCE_DIR);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, breko.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return f;
  // A program that hangs (a frontend waiting for keys) is ended after a generous minute.
  int wait_status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t done = 0;
  while ((done = waitpid(pid, &wait_status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &wait_status, 0);
    ADD_FAILURE() << "breko did not end within a minute";
  } else if (done == pid && WIFEXITED(wait_status)) {
    f.status = WEXITSTATUS(wait_status);
  }
  f.out = dir.bytes_of("out");
  f.err = dir.bytes_of("err");
  return f;
}

TEST(BatchE2e, RunsAnExampleWithStandardInputAndOutput) {
  const Finished help = run_breko({"run", "--help"}, "");
  if (help.status != 0)
    GTEST_SKIP() << "breko does not take \"run\" yet (breko run --help: status " << help.status
                 << ", " << help.err << ")";
  const Finished f = run_breko({"run", "examples/INDUD.BRK"}, "19\n23\n");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.out, "42\n");
  EXPECT_EQ(f.err, "Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n");

  const Finished ended = run_breko({"run", "examples/GANGE.BRK"}, "7\n");
  EXPECT_EQ(ended.status, 4);
  EXPECT_EQ(ended.out, "");
}

}  // namespace
}  // namespace breko::testing
