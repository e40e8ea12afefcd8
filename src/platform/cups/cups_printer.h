// The printer channel on the host's print system (CUPS, through libcups). The printer is the
// user's default destination, or else the first one the server lists.
//
// A listing is collected in memory, as UTF-8 (what the print system's text filters read), and
// submitted as one text/plain job at finish. The print system prints nothing before a job's
// document is complete anyway; keeping the text here lets a failed submission be repeated
// whole, and a cancelled listing never reaches the server at all.
//
// Nothing passes through a shell: everything is an IPP request on a connection of our own.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace breko {

class CupsPrinter : public Printer {
 public:
  // `server`: a host name (with an optional ":port") or the path of a local socket; empty
  // means the client configuration of the host (its client.conf, or the local scheduler).
  explicit CupsPrinter(std::string server = {});

  // Fails when the server cannot be reached, no destination exists, or the destination does
  // not accept jobs.
  bool probe() override;
  bool send(std::string_view text) override;
  bool finish() override;
  void cancel() override;
  // After a probe that found no server to ask or no destination on it.
  bool none_set_up() const override { return none_set_up_; }

  // Why the last probe or finish failed, for diagnostics; empty after a success.
  const std::string& last_error() const { return error_; }

 private:
  std::string server_;
  bool open_ = false;
  std::string text_;
  std::string error_;
  bool none_set_up_ = false;
};

}  // namespace breko
