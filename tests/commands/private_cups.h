// A CUPS scheduler of a test's own: configuration, spool, logs and the socket it listens on all
// live in a temporary directory, and its queues print into files there, byte for byte. The
// scheduler and the admin tools are started directly, never through a shell.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace breko::testing {

class PrivateCups {
 public:
  // The scheduler's executable, or nothing when CUPS is not installed.
  static std::optional<std::string> scheduler();
  // Whether the filters can be started by the unprivileged user the scheduler runs them as:
  // every directory above them must be searchable by others. Not so in a chroot whose root
  // directory was made private (mode 0700).
  static bool filters_reachable();

  // Makes the directory and its configuration; start() runs the scheduler.
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts the scheduler and waits until it answers; false (and `error`) if it does not.
  bool start();
  // Stops it and waits until it has gone; its queues stay in its configuration.
  void stop();

  const std::string& socket() const { return socket_; }
  // A socket path where no scheduler listens.
  std::string dead_socket() const { return dir_ + "/nobody.sock"; }

  // Queue administration through the ordinary tools; false (and `error`) on failure.
  bool add_queue(const std::string& name);
  bool set_default(const std::string& name);
  bool reject_jobs(const std::string& name);
  bool accept_jobs(const std::string& name);

  // The file the queue prints into.
  std::string output_path(const std::string& name) const { return dir_ + "/" + name + ".prn"; }
  // The file's content once it holds at least `size` bytes, or what it holds at the time-out.
  std::string wait_for_output(const std::string& name, std::size_t size,
                              std::chrono::seconds timeout = std::chrono::seconds(60)) const;
  // The scheduler's job list, completed jobs included, as the admin tool shows it.
  std::string jobs();
  // The scheduler's own log, for failure messages.
  std::string log() const;

  std::string error;

 private:
  bool run_tool(const std::string& tool, const std::vector<std::string>& args,
                std::string* output = nullptr);
  void write_configuration();

  std::string dir_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace breko::testing
