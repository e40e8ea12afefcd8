// Where a text that no file holds goes when the program is ended from outside, and where the
// next start finds it: the recovery files of the user's state directory.
//
// The program keeps the bytes to write ready at all times (keep), so that the moment the
// program is ended (a hang-up, SIGTERM, SIGQUIT, SIGINT, a lost display) asks for nothing but
// writing them out: write_recovery_file_now opens, writes, flushes, closes and renames, all of
// it safe in a signal handler, with no allocation and no locale.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace breko {

// More than any recovery file the program writes: of a larger file, take reads this much and
// one byte more, which tells the reader of the format that it is no recovery file.
inline constexpr std::size_t kMostRecoveryFileBytes = 64 * 1024;

class RecoveryStore {
 public:
  virtual ~RecoveryStore() = default;
  // The bytes to write should the program be ended from outside now; empty: nothing to write
  // (the text is saved, or holds nothing).
  virtual void keep(std::string_view bytes) = 0;
  // The recovery files left by programs that are gone, newest first.
  virtual std::vector<std::string> left_behind() = 0;
  // Makes the file `id` (from left_behind) this program's, so that no other start offers it
  // too, and gives its bytes; nothing when another program took it first or it cannot be read.
  virtual std::optional<std::string> take(const std::string& id) = 0;
  // The file taken last goes: its text is in the editor, where keep looks after it.
  virtual void drop_taken() = 0;
  // The file taken last is kept aside, renamed with its date, and not offered again.
  virtual void set_taken_aside() = 0;
  // False when no recovery file can be kept: there is no place for one, or it takes no file.
  virtual bool can_keep() { return true; }
};

// Keeps nothing and finds nothing: for tests and benchmarks that do not look at recovery.
class NoRecovery : public RecoveryStore {
 public:
  void keep(std::string_view) override {}
  std::vector<std::string> left_behind() override { return {}; }
  std::optional<std::string> take(const std::string&) override { return std::nullopt; }
  void drop_taken() override {}
  void set_taken_aside() override {}
};
// One for all: it has no state.
RecoveryStore& no_recovery();

// The recovery files in `directory` ($XDG_STATE_HOME/breko, else ~/.local/state/breko).
//
// This process's file is "breko-PID-STAMP.recovery" (STAMP: the time it started, in
// nanoseconds), so two programs of one user never write the same file. A file taken from a
// program that is gone is renamed "breko-PID-STAMP-N.recovery" with this process's PID and
// STAMP: should this process end while offering it, the next start finds it the same way.
// While it runs, a program holds an flock on "breko-PID-STAMP.lock", which the host lets go
// the moment the program ends (before its parent has reaped it, and whatever PID comes next):
// a file belongs to a program that is gone when the lock of its stem is free or not there.
// Files set aside are "kept-DATE-...recovery" and are not offered again. Every folder of the
// directory that is missing is made, private to the user (0700), at the start and again when
// the file is written.
//
// Only one store at a time is the process's: the one write_recovery_file_now writes for.
class HostRecoveryStore : public RecoveryStore {
 public:
  // The directory from the environment; without one (no HOME) nothing is kept or found.
  HostRecoveryStore();
  explicit HostRecoveryStore(const std::filesystem::path& directory);
  ~HostRecoveryStore() override;
  HostRecoveryStore(const HostRecoveryStore&) = delete;
  HostRecoveryStore& operator=(const HostRecoveryStore&) = delete;

  void keep(std::string_view bytes) override;
  std::vector<std::string> left_behind() override;
  std::optional<std::string> take(const std::string& id) override;
  void drop_taken() override;
  void set_taken_aside() override;
  bool can_keep() override { return lock_ >= 0; }

  // This process's own recovery file.
  const std::filesystem::path& own_file() const { return own_; }

 private:
  void remove_stale_locks(const std::vector<std::string>& lock_files,
                          const std::set<std::string, std::less<>>& stems);

  std::filesystem::path directory_;
  std::filesystem::path own_;
  std::string own_stem_;  // "breko-PID-STAMP"
  std::filesystem::path taken_;
  int takes_ = 0;
  int lock_ = -1;  // held while this store is the process's; -1: the directory takes no file
};

// The directory recovery files go to: $XDG_STATE_HOME/breko when that is an absolute path,
// else $HOME/.local/state/breko; empty when neither is set.
std::filesystem::path recovery_directory();

// Writes the bytes last kept, if any, to this process's recovery file, once. Safe in a signal
// handler; for the lost-display hook of the window and for the handlers below.
void write_recovery_file_now() noexcept;

// Makes SIGHUP, SIGTERM, SIGQUIT and SIGINT write the recovery file first, then end the
// program as they would have done: each hands the signal on to whatever handled it before
// (a frontend restoring its terminal, or the default action), so it is installed after the
// frontend's own handlers. A signal the process was started to ignore (nohup) stays ignored;
// one it was started with blocked is let through.
void install_recovery_signal_handlers();

}  // namespace breko
