// The host's services besides the console and the file system: the display kind, the glyph
// table of the console, the shared printer, and the end of the program.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/console.h"

namespace breko {

class Host {
 public:
  virtual ~Host() = default;
  // 0 and 2 are colour displays, all others monochrome; below 2 narrow cells, 2 and up wide.
  virtual std::uint8_t query_display_kind() = 0;
  // The bitmap the console now draws `code` with.
  virtual void read_glyph(std::uint8_t code, GlyphBitmap& buffer) = 0;
  // From now on the console draws `code` with `bitmap`.
  virtual void load_glyph(std::uint8_t code, const GlyphBitmap& bitmap) = 0;
  // Hands the printer back so that a finished listing is printed.
  virtual void release_printer() = 0;
  // Ends the program with `code`. The real host does not return; test doubles unwind instead.
  virtual void end_program(int code) = 0;
};

// A host whose glyph service is the console's own glyph table; the display kind, the printer
// release and the end of the program are given by whoever builds it (the frontend, the printer
// channel, the process).
class ConsoleHost : public Host {
 public:
  ConsoleHost(Console& console, std::uint8_t display_kind) : console_(console), kind_(display_kind) {}

  std::uint8_t query_display_kind() override { return kind_; }
  void read_glyph(std::uint8_t code, GlyphBitmap& buffer) override { buffer = console_.glyph(code); }
  void load_glyph(std::uint8_t code, const GlyphBitmap& bitmap) override {
    console_.set_glyph(code, bitmap);
  }
  void release_printer() override {
    if (on_release_printer) on_release_printer();
  }
  void end_program(int code) override { on_end(code); }

  std::function<void()> on_release_printer;
  std::function<void(int)> on_end;

 private:
  Console& console_;
  std::uint8_t kind_;
};

}  // namespace breko
