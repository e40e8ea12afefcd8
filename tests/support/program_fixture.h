// A fresh Program on the in-memory console, with host and file-system doubles that record what
// the program asks of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/program.h"
#include "platform/memory/empty_file_system.h"
#include "platform/memory/memory_frontend.h"
#include "support/printer_double.h"
#include "support/recovery_double.h"

namespace breko::testing {

// Thrown by TestHost::end_program so that a test observes the end instead of the process ending.
struct ProgramEnded {
  int code;
};

class TestHost : public Host {
 public:
  explicit TestHost(Console& console) : console_(console) {}
  std::uint8_t query_display_kind() override { return display_kind; }
  void read_glyph(std::uint8_t code, GlyphBitmap& buffer) override { buffer = console_.glyph(code); }
  void load_glyph(std::uint8_t code, const GlyphBitmap& bitmap) override {
    loaded.push_back(code);
    console_.set_glyph(code, bitmap);
  }
  void release_printer() override { ++printer_releases; }
  void end_program(int code) override {
    end_codes.push_back(code);
    throw ProgramEnded{code};
  }

  std::uint8_t display_kind = 2;
  std::vector<int> loaded;
  int printer_releases = 0;
  std::vector<int> end_codes;

 private:
  Console& console_;
};

// One directory, no files; records the directory changes the program asks for.
class TestFileSystem : public EmptyFileSystem {
 public:
  TestFileSystem() { directory = "C:\\HOME\\PUPIL"; }
  int change_directory(const std::string& path) override {
    changes.push_back(path);
    return change_result;
  }

  int change_result = 0;
  std::vector<std::string> changes;
};

// The printer the program is given: the recording double, unless a test plugs in another.
class PluggablePrinter : public Printer {
 public:
  explicit PluggablePrinter(Printer& p) : to(&p) {}
  bool probe() override { return to->probe(); }
  bool send(std::string_view text) override { return to->send(text); }
  bool finish() override { return to->finish(); }
  void cancel() override { to->cancel(); }
  bool none_set_up() const override { return to->none_set_up(); }
  Printer* to;
};

class ProgramTest : public ::testing::Test {
 protected:
  // Runs the start-up sequence to the main screen (a key for the title screen included).
  void start(std::uint8_t display_kind = 2);
  // Runs the main loop on the scripted keys until they run out.
  void run_main_loop();
  // Runs the main loop until the program ends; returns the exit code.
  int run_until_end();

  MemoryFrontend frontend;
  Console console{frontend};
  TestHost host{console};
  TestFileSystem files;
  PrinterDouble printer;
  PluggablePrinter printer_socket{printer};
  RecoveryDouble recovery;
  Program p{console, host, files, printer_socket, recovery};
};

}  // namespace breko::testing
