// A printer that records what reaches it and fails where a test says.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace breko::testing {

class PrinterDouble : public Printer {
 public:
  bool probe() override {
    ++probes;
    if (probe_failures > 0) {
      --probe_failures;
      return false;
    }
    open = true;
    return true;
  }
  bool send(std::string_view text) override {
    ++sends;
    if (!open || failing_sends.contains(sends)) return false;
    listing += text;
    return true;
  }
  bool finish() override {
    ++finishes;
    if (!open) return true;
    if (finish_failures > 0) {
      --finish_failures;
      return false;
    }
    printed.push_back(listing);
    listing.clear();
    open = false;
    return true;
  }
  void cancel() override {
    ++cancels;
    listing.clear();
    open = false;
  }

  // Set by the test.
  int probe_failures = 0;       // so many probes fail before one succeeds
  std::set<int> failing_sends;  // these send calls fail (1-based, every call counted)
  int finish_failures = 0;      // so many releases fail before one succeeds

  // Seen by the test.
  bool open = false;
  std::string listing;               // the open listing so far
  std::vector<std::string> printed;  // the listings handed over, in order
  int probes = 0;
  int sends = 0;
  int finishes = 0;
  int cancels = 0;
};

}  // namespace breko::testing
