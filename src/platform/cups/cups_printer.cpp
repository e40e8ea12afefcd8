#include "platform/cups/cups_printer.h"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cctype>
#include <memory>
#include <optional>

#include "platform/cp865.h"

namespace breko {

namespace {

constexpr int kConnectTimeoutMs = 10'000;
constexpr const char* kJobTitle = "BREKO";

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFreer>;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Response = std::unique_ptr<ipp_t, IppDeleter>;

// libcups writes to its socket with plain send(): a server that goes away mid-request would
// raise SIGPIPE and end the program. While a guard lives, SIGPIPE is blocked for this thread
// and a SIGPIPE raised meanwhile is taken off the queue again, so the call just fails.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigset_t pending;
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_mask_{};
  bool was_pending_ = false;
};

// libcups would ask for a password on the terminal, behind the console's back; this program
// has no way to ask, so a server that wants one is a server that does not take the job.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

Connection connect_to(const std::string& configured) {
  std::string host = configured.empty() ? std::string(cupsServer()) : configured;
  int port = ippPort();
  if (!configured.empty() && host.front() != '/') {
    const auto colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos &&
        colon + 1 < host.size() && std::isdigit(static_cast<unsigned char>(host[colon + 1]))) {
      port = std::stoi(host.substr(colon + 1));
      host.resize(colon);
    }
  }
  return Connection(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kConnectTimeoutMs, nullptr));
}

// The name of the server's first printer, or nothing.
std::optional<std::string> first_printer(http_t* http) {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  const Response response(cupsDoRequest(http, request, "/"));
  if (!response) return std::nullopt;
  ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
  if (!name) return std::nullopt;
  return std::string(ippGetString(name, 0, nullptr));
}

// The default destination, or else the first printer. Sets `error` when there is none.
Destination find_destination(http_t* http, std::string& error) {
  Destination dest(cupsGetNamedDest(http, nullptr, nullptr));
  if (!dest) {
    if (const auto name = first_printer(http)) dest.reset(cupsGetNamedDest(http, name->c_str(), nullptr));
  }
  if (!dest) error = "no printer is set up";
  return dest;
}

bool accepts_jobs(const cups_dest_t& dest) {
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  return accepting != nullptr && std::string_view(accepting) == "true";
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// A connection to the server and the destination it prints on; both empty (and `error` set)
// when either cannot be had.
std::pair<Connection, Destination> reach_destination(const std::string& server,
                                                     std::string& error) {
  Connection http = connect_to(server);
  if (!http) {
    error = "the print server cannot be reached";
    return {};
  }
  Destination dest = find_destination(http.get(), error);
  if (!dest) return {};
  return {std::move(http), std::move(dest)};
}

}  // namespace

CupsPrinter::CupsPrinter(std::string server) : server_(std::move(server)) {
  cupsSetPasswordCB2(no_password, nullptr);
}

bool CupsPrinter::probe() {
  const SigpipeGuard guard;
  const auto [http, dest] = reach_destination(server_, error_);
  none_set_up_ = !dest;
  if (!dest) return false;
  if (!accepts_jobs(*dest)) {
    error_ = std::string(dest->name) + " does not accept jobs";
    return false;
  }
  open_ = true;
  error_.clear();
  return true;
}

bool CupsPrinter::send(std::string_view text) {
  if (!open_) return false;
  text_ += cp865::to_utf8(text);
  return true;
}

bool CupsPrinter::finish() {
  if (!open_) return true;
  if (text_.empty()) {
    open_ = false;
    return true;
  }
  const SigpipeGuard guard;
  const auto [http, dest] = reach_destination(server_, error_);
  if (!dest) return false;
  const int job = cupsCreateJob(http.get(), dest->name, kJobTitle, 0, nullptr);
  if (job == 0) {
    error_ = cupsLastErrorString();
    return false;
  }
  const bool sent =
      cupsStartDocument(http.get(), dest->name, job, kJobTitle, CUPS_FORMAT_TEXT, 1) ==
          HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(http.get(), text_.data(), text_.size()) == HTTP_STATUS_CONTINUE &&
      succeeded(cupsFinishDocument(http.get(), dest->name));
  if (!sent) {
    error_ = cupsLastErrorString();
    // A job left behind half-sent would be printed by a server that recovers; the connection
    // that failed may be unusable, so the cancel goes on a fresh one.
    if (const Connection again = connect_to(server_))
      cupsCancelJob2(again.get(), dest->name, job, 0);
    return false;
  }
  open_ = false;
  text_.clear();
  error_.clear();
  return true;
}

void CupsPrinter::cancel() {
  open_ = false;
  text_.clear();
}

}  // namespace breko
