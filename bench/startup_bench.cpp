// Start-up from the title key to a drawn main screen, on the in-memory console: the program's
// own share of the time a pupil waits after the title screen.
#include <benchmark/benchmark.h>

#include "frame/main_loop.h"
#include "frame/screen.h"
#include "platform/memory/memory_frontend.h"

namespace breko {
namespace {

class NullHost : public Host {
 public:
  explicit NullHost(Console& c) : console_(c) {}
  std::uint8_t query_display_kind() override { return 2; }
  void read_glyph(std::uint8_t code, GlyphBitmap& b) override { b = console_.glyph(code); }
  void load_glyph(std::uint8_t code, const GlyphBitmap& b) override { console_.set_glyph(code, b); }
  void release_printer() override {}
  void end_program(int) override {}

 private:
  Console& console_;
};

class FixedDirectory : public FileSystem {
 public:
  std::string current_directory() override { return "C:\\"; }
  int change_directory(const std::string&) override { return kDosOk; }
  int find_first(std::string_view, std::uint8_t, FileSearch&, DirEntry&) override {
    return kDosNoMoreFiles;
  }
  int open_text_file(std::string_view, std::unique_ptr<TextReader>&) override {
    return kDosFileNotFound;
  }
  int create_text_file(std::string_view, std::unique_ptr<TextWriter>&) override {
    return kDosAccessDenied;
  }
};

void BM_StartUpToMainScreen(benchmark::State& state) {
  for (auto _ : state) {
    MemoryFrontend frontend;
    Console console(frontend);
    NullHost host(console);
    FixedDirectory files;
    NoPrinter printer;
    Program p(console, host, files, printer);
    frontend.script(Space);
    start_up(p);
    draw_menu(p);
    benchmark::DoNotOptimize(console.screen().version);
  }
}
BENCHMARK(BM_StartUpToMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace breko
