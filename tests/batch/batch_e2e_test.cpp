// The real program in batch mode, with standard input and output as a shell gives them: files,
// a full device, a closed descriptor, an endless input under a memory limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Where the program's standard streams go, and what it may use.
struct Streams {
  std::string input;                    // a file of these bytes ...
  std::optional<std::string> in_path;   // ... or this path
  std::optional<std::string> out_path;  // a file in the test's directory when not given
  bool close_in = false;
  bool close_out = false;
  std::optional<rlim_t> data_limit;  // RLIMIT_DATA, bytes
};

const std::string kBreko = std::string(BREKO_BINARY_DIR) + "/breko";

// Starts the program in the source tree; no shell is involved. Returns its process id.
pid_t start_breko(const std::vector<std::string>& args, const Streams& s,
                  const TempDirectory& dir) {
  dir.put("in", s.input);
  const std::string in = s.in_path.value_or((dir.path() / "in").string());
  const std::string out = s.out_path.value_or((dir.path() / "out").string());
  const std::string err = (dir.path() / "err").string();
  std::vector<std::string> argv_text = {kBreko};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after fork.
  const auto onto = [](const char* path, int flags, int fd) {
    const int opened = ::open(path, flags, 0600);
    if (opened < 0 || ::dup2(opened, fd) < 0) _exit(126);
    if (opened != fd) ::close(opened);
  };
  if (s.close_in)
    ::close(0);
  else
    onto(in.c_str(), O_RDONLY, 0);
  onto(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 2);
  if (s.close_out)
    ::close(1);
  else
    onto(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 1);
  if (s.data_limit) {
    const rlimit limit{*s.data_limit, *s.data_limit};
    if (::setrlimit(RLIMIT_DATA, &limit) != 0) _exit(126);
  }
  if (::chdir(BREKO_SOURCE_DIR) != 0) _exit(126);
  ::execv(kBreko.c_str(), argv.data());
  _exit(127);
}

// Waits for the program, for a generous minute at most.
int wait_for(pid_t pid) {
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
    return -1;
  }
  return done == pid && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

Finished run_breko(const std::vector<std::string>& args, const Streams& s = {}) {
  TempDirectory dir;
  Finished f;
  const pid_t pid = start_breko(args, s, dir);
  if (pid < 0) return f;
  f.status = wait_for(pid);
  f.out = dir.bytes_of("out");
  f.err = dir.bytes_of("err");
  return f;
}

Finished run_breko(const std::vector<std::string>& args, const std::string& input) {
  Streams s;
  s.input = input;
  return run_breko(args, s);
}

TEST(BatchE2e, RunsAnExampleWithStandardInputAndOutput) {
  const Finished f = run_breko({"run", "examples/INDUD.BRK"}, "19\n23\n");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.out, "42\n");
  EXPECT_EQ(f.err, "Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n");

  const Finished ended = run_breko({"run", "examples/GANGE.BRK"}, "7\n");
  EXPECT_EQ(ended.status, 4);
  EXPECT_EQ(ended.out, "");
}

TEST(BatchE2e, AFullDeviceIsAnErrorWithStatus2) {
  Streams full;
  full.input = "19\n23\n";
  full.out_path = "/dev/full";
  const Finished image = run_breko({"asm", "examples/INDUD.BRK"}, full);
  EXPECT_EQ(image.status, 2);
  EXPECT_EQ(image.err, "breko: Fejl under skrivning på standard-output\n");
  const Finished run = run_breko({"run", "examples/INDUD.BRK"}, full);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n"
            "breko: Fejl under skrivning på standard-output\n");
  const Finished test =
      run_breko({"test", "tests/batch/class/OPGAVE.TST", "tests/batch/class/RIGTIG"}, full);
  EXPECT_EQ(test.status, 2);
}

TEST(BatchE2e, AClosedStandardOutputIsAnErrorWithStatus2) {
  Streams closed;
  closed.input = "19\n23\n";
  closed.close_out = true;
  const Finished run = run_breko({"run", "examples/INDUD.BRK"}, closed);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n"
            "breko: Fejl under skrivning på standard-output\n");
  // A trace file opened while standard output is closed never receives what UD writes.
  TempDirectory dir;
  const std::string trace = (dir.path() / "SPOR.TXT").string();
  const Finished traced = run_breko({"run", "--trace", trace, "examples/INDUD.BRK"}, closed);
  EXPECT_EQ(traced.status, 2);
  std::ifstream file(trace);
  std::string first;
  std::getline(file, first);
  EXPECT_EQ(first.substr(0, 14), "     nr  linie");
}

// An input line without end: the program reads on in bounded memory, and under a memory
// limit it neither fails nor takes the limit for the end of its input.
TEST(BatchE2e, AnEndlessInputLineUnderAMemoryLimit) {
  constexpr rlim_t kLimit = 48 << 20;
  Streams huge;
  huge.input = std::string(96 << 20, '\0') + "\n7\n";  // a first line twice the limit
  huge.data_limit = kLimit;
  const Finished f = run_breko({"run", "examples/INDUD.BRK"}, huge);
  EXPECT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.out, "7\n");  // the line of NULs is no number: 0, then 7

  Streams zero;
  zero.in_path = "/dev/zero";
  zero.data_limit = kLimit;
  TempDirectory dir;
  const pid_t pid = start_breko({"run", "examples/INDUD.BRK"}, zero, dir);
  ASSERT_GT(pid, 0);
  // Reading /dev/zero never ends: the program is still at its first line a second later.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  int wait_status = 0;
  EXPECT_EQ(waitpid(pid, &wait_status, WNOHANG), 0) << dir.bytes_of("err");
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      EXPECT_LT(std::stol(line.substr(6)), 16 << 10) << line;  // kB
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &wait_status, 0);
}

TEST(BatchE2e, AReadErrorOnStandardInputIsAnError) {
  Streams directory;
  directory.in_path = "/";  // reading a directory fails
  Streams closed;
  closed.close_in = true;
  for (const Streams& s : {directory, closed}) {
    const Finished f = run_breko({"run", "examples/INDUD.BRK"}, s);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.err,
              "Maskinkodeprogram afbrudt (fejl under læsning af input under IND): A = 0, P = 1, "
              "udførte ordrer: 1\n"
              "breko: Fejl under læsning af standard-input\n");
  }
}

TEST(BatchE2e, AFileNameWithAnEscapeSequenceIsShownEscaped) {
  const Finished f = run_breko({"asm", "\x1b[2Jx", "x\xff"}, "");
  EXPECT_EQ(f.status, 2);
  // A name that is no UTF-8 is looked for by the host's bytes, with Load's extension.
  EXPECT_EQ(f.err, "\\x1b[2Jx.BRK: Fejl i filnavn\nx\\xff.BRK: Fil findes ikke\n");
  EXPECT_EQ(f.out, "\\x1b[2Jx.BRK:\n\nx\\xff.BRK:\n");
}

TEST(BatchE2e, TestsAClass) {
  std::vector<std::string> args = {"test", "tests/batch/class/OPGAVE.TST"};
  for (const char* pupil : {"RIGTIG", "FORKERT", "ENDELOES", "FEJL", "DIVNUL", "MERE"})
    args.push_back(std::string("tests/batch/class/") + pupil + ".BRK");
  const Finished f = run_breko(args, "");
  EXPECT_EQ(f.status, 6);
  EXPECT_EQ(f.err, "");
  EXPECT_NE(f.out.find("tests/batch/class/RIGTIG.BRK    5/5  bestået\n"), std::string::npos)
      << f.out;
  EXPECT_NE(f.out.find("Bestået: 1 af 6 filer, 6 af 30 tilfælde\n"), std::string::npos) << f.out;
}

}  // namespace
}  // namespace breko::testing
