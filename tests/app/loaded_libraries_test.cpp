// The real program loads the window's and the print system's libraries only when they are
// used: the terminal and batch mode run without SDL2 and libcups in the process.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace breko::testing {
namespace {

// The program on a pseudo-terminal of 80x25, from the source tree.
class OnPty {
 public:
  explicit OnPty(std::vector<std::string> args) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      if (chdir(BREKO_SOURCE_DIR) != 0) _exit(126);
      const std::string breko = std::string(BREKO_BINARY_DIR) + "/breko";
      std::vector<char*> argv{const_cast<char*>(breko.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(breko.c_str(), argv.data());
      _exit(127);
    }
  }
  ~OnPty() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }
  OnPty(const OnPty&) = delete;
  OnPty& operator=(const OnPty&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads the output until it holds `marker`; false after a generous time-out.
  bool wait_for_output(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen_.find(marker) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Waits until the program sleeps (waiting for its input); false after a generous time-out.
  bool wait_until_sleeping() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const std::size_t paren = text.rfind(')');
      // Sleeping, and in the program by now rather than in the test's fork.
      if (paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'S' &&
          text.find("(breko)") != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string maps() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/maps");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
};

void expect_no_window_or_print_libraries(const std::string& maps) {
  EXPECT_FALSE(maps.empty());
  for (const char* library : {"libSDL2", "libcups", "breko-window", "breko-cups"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
}

TEST(LoadedLibraries, TheTerminalLoadsNeitherTheWindowNorThePrintSystem) {
  OnPty breko({"--terminal"});
  ASSERT_TRUE(breko.started());
  ASSERT_TRUE(breko.wait_for_output("TRYK P\xc3\x85 EN TAST"));
  expect_no_window_or_print_libraries(breko.maps());
}

TEST(LoadedLibraries, BatchModeLoadsNeitherTheWindowNorThePrintSystem) {
  // The example reads a number first: the program waits on its input.
  OnPty breko({"run", "examples/INDUD.BRK"});
  ASSERT_TRUE(breko.started());
  ASSERT_TRUE(breko.wait_until_sleeping());
  expect_no_window_or_print_libraries(breko.maps());
}

}  // namespace
}  // namespace breko::testing
