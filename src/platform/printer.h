// The line printer as the program sees it: a text channel that collects one listing at a time
// and hands it to the host as a whole. Every call that can fail says so in its result; none
// throws. Text is CP865, line ends (CR LF) included by the caller.
#pragma once

#include <string_view>

namespace breko {

class Printer {
 public:
  virtual ~Printer() = default;

  // Whether a printer is there and takes output now. Asks the host afresh on every call, so a
  // printer that appeared since the last call is found. On success a listing is open (one that
  // is already open stays as it is).
  virtual bool probe() = 0;
  // One output step. False when no listing is open or the text could not be taken; the
  // listing then holds nothing of this text, so the same text can be sent again.
  virtual bool send(std::string_view text) = 0;
  // The release: the open listing goes to the printer as one job and is closed. False when it
  // could not be handed over; the listing then stays open and whole, so finish can be repeated.
  // With no listing open there is nothing to hand over, which succeeds.
  virtual bool finish() = 0;
  // Drops the open listing: nothing of it is ever printed.
  virtual void cancel() = 0;
  // Whether the last probe failed because this host has no printer at all (no print system,
  // or one with no printer set up), rather than one that is there but not ready.
  virtual bool none_set_up() const { return false; }
};

// A host without a printer: never ready.
class NoPrinter final : public Printer {
 public:
  bool probe() override { return false; }
  bool send(std::string_view) override { return false; }
  bool finish() override { return true; }
  void cancel() override {}
  bool none_set_up() const override { return true; }
};

}  // namespace breko
