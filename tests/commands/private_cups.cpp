/*
 * Gives a test its own printing system: a cupsd child process whose files and listening socket sit
 * in one temporary directory. The constructor makes the directory and writes the configuration,
 * start() launches the process and polls the socket, and the queue methods run the CUPS
 * command-line tools against that socket. Printed jobs end up as plain files, which
 * wait_for_output() polls until they are long enough. Failures come back as false with the reason
 * in `error`, often with the scheduler's log attached. The destructor stops the process before it
 * deletes the directory the process is using.
 */
#include "private_cups.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace breko::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Also the time stop() grants the scheduler after SIGTERM before it kills it.
constexpr auto kStartTimeout = std::chrono::seconds(30);

// A pass-through driver: the queue's file receives the job's bytes unchanged.
constexpr const char* kPassThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "Test"
*Product: "(Pass)"
*ModelName: "Pass through"
*ShortNickName: "Pass through"
*NickName: "Pass through"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd";

// Searches PATH first and the system directories after it, so cupsd is found even where PATH lacks
// the sbin directories. With PATH=/opt/bin the search order is /opt/bin, /usr/sbin, /sbin,
// /usr/bin, /bin.
std::optional<std::string> find_tool(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An unset PATH leaves the list starting with a colon, hence an empty first entry; without
    // this test it would turn into a lookup of "/cupsd" in the root directory.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that does not exist reads as an empty string, which log() and wait_for_output() rely on.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts `program` with `args`, standard input from /dev/null, both outputs appended to
// `output`. Returns the process id, or -1.
pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::string& output) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into `words`, so that vector must be complete before they are taken and
  // must outlive the posix_spawn call.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // The child performs the file actions in the order they were added: output 1 has to be open
  // before it is duplicated onto 2.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // The error is the return value, not errno. No PATH search happens here, so `program` must be a
  // full path such as find_tool() returns.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Tests for a listener by connecting and closing at once; no request is sent.
bool answers(const std::string& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds; the zero-initialised address supplies the
  // terminator.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::optional<std::string> PrivateCups::scheduler() { return find_tool("cupsd"); }

PrivateCups::PrivateCups() {
  std::string pattern = (fs::temp_directory_path() / "breko-cups-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. On failure
  // dir_ stays empty, which start() and the destructor take to mean that there is nothing to run
  // or remove.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary directory";
    return;
  }
  dir_ = pattern;
  socket_ = dir_ + "/cups.sock";
  // The filters run as an unprivileged user and must reach the spool inside.
  ::chmod(dir_.c_str(), 0711);
  write_configuration();
}

PrivateCups::~PrivateCups() {
  stop();
  if (!dir_.empty()) {
    // The overload with an error code does not throw, as a destructor requires.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

void PrivateCups::write_configuration() {
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "root"})
    fs::create_directories(dir_ + "/" + sub);
  // FileDevice Yes is what lets add_queue() use a file: address as the printer device.
  write_file(dir_ + "/cups-files.conf",
             "FileDevice Yes\n"
             "ServerRoot " + dir_ + "/root\n"
             "RequestRoot " + dir_ + "/spool\n"
             "TempDir " + dir_ + "/spool/tmp\n"
             "CacheDir " + dir_ + "/cache\n"
             "StateDir " + dir_ + "/state\n"
             "Printcap " + dir_ + "/printcap\n"
             "AccessLog " + dir_ + "/log/access_log\n"
             "ErrorLog " + dir_ + "/log/error_log\n"
             "PageLog " + dir_ + "/log/page_log\n");
  // The socket is the one address listened on, which keeps this scheduler apart from one the
  // machine may be running. DirtyCleanInterval 0 has changed queues written out without delay.
  write_file(dir_ + "/cupsd.conf",
             "Listen " + socket_ + "\n"
             "Browsing No\n"
             "BrowseLocalProtocols none\n"
             "WebInterface No\n"
             "LogLevel warn\n"
             "DirtyCleanInterval 0\n"
             "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n"
             "<Location /admin>\n  Order allow,deny\n  Allow localhost\n</Location>\n");
  write_file(dir_ + "/pass.ppd", kPassThroughPpd);
}

bool PrivateCups::start() {
  if (dir_.empty()) return false;
  const auto cupsd = scheduler();
  if (!cupsd) {
    error = "cupsd is not installed";
    return false;
  }
  // -f keeps cupsd in the foreground, so pid_ is the scheduler itself. If it went into the
  // background, the process started here would exit and the loop below would report it as ended.
  pid_ = spawn(*cupsd,
               {"-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"},
               dir_ + "/log/cupsd.out");
  if (pid_ < 0) {
    error = "cannot start " + *cupsd;
    return false;
  }
  const auto deadline = Clock::now() + kStartTimeout;
  while (Clock::now() < deadline) {
    int status = 0;
    // WNOHANG returns 0 while the child lives. Once the child is reaped its id may be reused, so
    // pid_ is cleared to keep stop() from signalling another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error = "cupsd ended at once:\n" + log();
      return false;
    }
    if (answers(socket_)) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  // pid_ stays set here: the process is still running, and stop() or the destructor has to end it.
  error = "cupsd did not answer on " + socket_ + ":\n" + log();
  return false;
}

// May be called repeatedly, or without a successful start(): a negative pid_ makes it return at
// once.
void PrivateCups::stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + kStartTimeout;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) != pid_) {
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  pid_ = -1;
}

// Runs one tool to its end, with -h pointing it at the private socket ahead of the caller's
// arguments. The wait has no time limit.
bool PrivateCups::run_tool(const std::string& tool, const std::vector<std::string>& args,
                           std::string* output) {
  const auto program = find_tool(tool);
  if (!program) {
    error = tool + " is not installed (package cups-client)";
    return false;
  }
  std::vector<std::string> all{"-h", socket_};
  all.insert(all.end(), args.begin(), args.end());
  const std::string out = dir_ + "/log/" + tool + ".out";
  // spawn() appends, so the output of an earlier call to the same tool has to go first. A file
  // that is not there is no error.
  fs::remove(out);
  const pid_t pid = spawn(*program, all, out);
  int status = 0;
  // The order matters: waitpid with -1 would wait for any child, the scheduler included.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    error = "cannot run " + *program;
    return false;
  }
  // Filled before the exit status is examined, so the caller also gets what a failing tool
  // printed.
  if (output) *output = read_file(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = tool + " failed: " + read_file(out) + "\n" + log();
    return false;
  }
  return true;
}

bool PrivateCups::add_queue(const std::string& name) {
  return run_tool("lpadmin", {"-p", name, "-E", "-v", "file://" + output_path(name), "-P",
                              dir_ + "/pass.ppd"});
}

bool PrivateCups::set_default(const std::string& name) { return run_tool("lpadmin", {"-d", name}); }
bool PrivateCups::reject_jobs(const std::string& name) { return run_tool("cupsreject", {name}); }
bool PrivateCups::accept_jobs(const std::string& name) { return run_tool("cupsaccept", {name}); }

// A tool that cannot be run also gives an empty string; `error` then has the reason.
std::string PrivateCups::jobs() {
  std::string out;
  run_tool("lpstat", {"-W", "all", "-o"}, &out);
  return out;
}

std::string PrivateCups::wait_for_output(const std::string& name, std::size_t size,
                                         std::chrono::seconds timeout) const {
  const std::string path = output_path(name);
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::error_code ec;
    const auto now_size = fs::file_size(path, ec);
    // `ec` is tested first because a failed file_size returns the largest possible number, which
    // would pass as big enough. The size is checked before the deadline, so even a zero time-out
    // gets one look.
    if ((!ec && now_size >= size) || Clock::now() > deadline) return read_file(path);
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string PrivateCups::log() const {
  return read_file(dir_ + "/log/error_log") + read_file(dir_ + "/log/cupsd.out");
}

bool PrivateCups::filters_reachable() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path dir = "/usr/lib/cups/filter";; dir = dir.parent_path()) {
    const fs::file_status st = fs::status(dir, ec);
    if (ec || (st.permissions() & fs::perms::others_exec) == fs::perms::none) return false;
    // Tested after the permissions, so the root directory is checked as well. The parent of the
    // root is the root, so this is also what ends the loop.
    if (dir == dir.root_path()) return true;
  }
}

}  // namespace breko::testing
