// The real binary as a process: start to exit of "breko --version" and of "breko asm" on a text
// of 201 lines, beside an empty C++ program built with the same compiler; and the resident
// memory (counters, kB) of "breko --terminal" at its title screen and of "breko run" waiting
// for input.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_programs.h"

extern char** environ;

namespace breko {
namespace {

// Starts `argv` with its output thrown away and waits for it. False when it could not be
// started or did not exit with 0. (Its peak memory is not read here: a spawned child's peak
// includes the benchmark's own pages it shared before exec.)
bool run_to_exit(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void spawn_benchmark(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    if (!run_to_exit(args)) {
      state.SkipWithError(("could not run " + args[0]).c_str());
      return;
    }
  }
}

const std::string& asm_file() {
  static const std::string path = [] {
    char dir[] = "/tmp/breko-bench-XXXXXX";
    std::string p = mkdtemp(dir) != nullptr ? std::string(dir) + "/MAALING.BRK" : "";
    std::ofstream out(p, std::ios::binary);
    for (const std::string& line : bench::full_text_lines()) out << line << "\r\n";
    return p;
  }();
  return path;
}

void BM_ProcessEmptyProgram(benchmark::State& state) {
  spawn_benchmark(state, {BREKO_EMPTY_PROGRAM});
}
BENCHMARK(BM_ProcessEmptyProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessVersion(benchmark::State& state) {
  spawn_benchmark(state, {BREKO_EXECUTABLE, "--version"});
}
BENCHMARK(BM_ProcessVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessAsm201(benchmark::State& state) {
  spawn_benchmark(state, {BREKO_EXECUTABLE, "asm", asm_file()});
}
BENCHMARK(BM_ProcessAsm201)->Unit(benchmark::kMillisecond)->UseRealTime();

long resident_kb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// The real binary on an 80x25 pseudo-terminal, from its start until `ready` (the output so far,
// the process id) holds: the time, and its resident memory and threads then.
template <typename Ready>
void live_process_benchmark(benchmark::State& state, const std::vector<std::string>& args,
                            Ready ready) {
  long rss_kb = 0;
  long threads = 0;
  for (auto _ : state) {
    winsize size{25, 80, 0, 0};
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      if (chdir(BREKO_SOURCE_DIR) != 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(BREKO_EXECUTABLE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(BREKO_EXECUTABLE, argv.data());
      _exit(127);
    }
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool is_ready = false;
    while (!is_ready && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 1) > 0) {
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
      }
      is_ready = ready(seen, pid);
    }
    state.PauseTiming();
    rss_kb = resident_kb(pid, "VmRSS");
    threads = resident_kb(pid, "Threads");
    kill(pid, SIGTERM);
    // Drain what it writes while it restores the terminal, so that it never blocks.
    for (;;) {
      char buffer[4096];
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 1000) <= 0 || read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    state.ResumeTiming();
    if (!is_ready) {
      state.SkipWithError("the process never got ready");
      return;
    }
  }
  state.counters["rss_kB"] = static_cast<double>(rss_kb);
  state.counters["process_threads"] = static_cast<double>(threads);
}

// "breko --terminal" until its title screen is out.
void BM_ProcessTerminalTitleScreen(benchmark::State& state) {
  live_process_benchmark(state, {"--terminal"}, [](const std::string& seen, pid_t) {
    return seen.find("TRYK P\xc3\x85 EN TAST") != std::string::npos;
  });
}
BENCHMARK(BM_ProcessTerminalTitleScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// "breko run" of an example until it waits for its first IND.
void BM_ProcessBatchRunWaiting(benchmark::State& state) {
  live_process_benchmark(state, {"run", "examples/INDUD.BRK"}, [](const std::string&, pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t paren = text.rfind(')');
    return text.find("(breko)") != std::string::npos && paren != std::string::npos &&
           paren + 2 < text.size() && text[paren + 2] == 'S';
  });
}
BENCHMARK(BM_ProcessBatchRunWaiting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace breko
