// Runs a piece of a test as a user whom file permissions bind, for the tests of what the
// program does where it may not write: root may write anywhere, so as root the piece runs in a
// child process that has become the user "nobody" (uid and gid 65534). The files it is to
// reach must be open to that user; make_reachable below does that for a directory tree.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>

namespace breko::testing {

inline constexpr uid_t kNobody = 65534;

// The result of `piece`, run unprivileged; false when it could not be run so.
inline bool run_unprivileged(const std::function<bool()>& piece) {
  if (::geteuid() != 0) return piece();
  std::fflush(nullptr);  // what the parent buffered is not written twice
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    const bool passed = dropped && piece();
    std::fflush(nullptr);  // the piece's own failure messages reach the test's output
    ::_exit(passed ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the unprivileged user can reach `dir` at all once make_reachable has opened it: not
// where a directory above it is closed to others (seen in a chroot whose root is mode 0700).
// A test that cannot run its piece so skips rather than fails.
inline bool unprivileged_can_reach(const std::filesystem::path& dir) {
  return run_unprivileged([&] { return ::access(dir.c_str(), X_OK) == 0; });
}

// As root: `root` (a test's own temporary directory) becomes searchable by anyone, and `owned`
// (files and directories below it) belong to the unprivileged user.
inline void make_reachable(const std::filesystem::path& root,
                           std::initializer_list<std::filesystem::path> owned = {}) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) return;
  fs::permissions(root, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  for (const fs::path& p : owned)
    if (::chown(p.c_str(), kNobody, kNobody) != 0) {
    }
}

}  // namespace breko::testing
