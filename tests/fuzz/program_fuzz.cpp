// The whole program over any key stream, from its main screen, on real files in a fresh
// temporary tree and a printer double: every command, box and loop the keys can reach. The
// state must be whole at every key wait.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "app/main_loop.h"
#include "fuzz/fuzz_support.h"
#include "platform/file_system.h"
#include "reliability/confined_file_system.h"
#include "reliability/program_invariants.h"
#include "reliability/round_trip.h"
#include "support/printer_double.h"
#include "support/temp_directory.h"

namespace breko::fuzz {
namespace {

namespace fs = std::filesystem;

// The example programs and a subdirectory, so that Load and Dir have something to show.
void fill_tree(const testing::TempDirectory& tree) {
  for (const auto& entry : fs::directory_iterator(fs::path(BREKO_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".BRK") {
      // libFuzzer's time-out timer interrupts the copy now and then: it is tried again.
      std::error_code ec;
      do {
        fs::copy_file(entry.path(), tree.path() / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
      } while (ec == std::errc::interrupted);
      if (ec) throw fs::filesystem_error("examples", entry.path(), ec);
    }
  tree.put("KURSUS/OPGAVE.BRK", "      STOP            \r\n");
}

}  // namespace
}  // namespace breko::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace breko;
  using namespace breko::fuzz;
  const testing::TempDirectory tree;
  fill_tree(tree);
  HostFileSystem host_files(tree.path());
  testing::ConfinedFileSystem files(host_files);
  testing::PrinterDouble printer;
  ImpatientFrontend frontend;
  Console console(frontend);
  ConsoleHost host(console, 2);
  host.on_end = [](int) { throw ProgramEnded{}; };
  Program p(console, host, files, printer);

  frontend.keys.script(Space);
  start_up(p);
  // A text saved and loaded again is the same text: each new text is tried aside.
  const testing::TempDirectory aside;
  HostFileSystem aside_files(aside.path());
  SourceText tried;
  frontend.keys.on_wait = [&](const Console&) {
    require(testing::program_problem(p));
    if (same_lines(p.text, tried)) return;
    tried = p.text;
    require(testing::round_trip_problem(aside_files, "RUNDTUR.BRK", p.text, p.text_form));
  };
  script_keys(frontend.keys, std::span(data, size));
  try {
    main_loop(p);
  } catch (const KeysExhausted&) {
  } catch (const ProgramEnded&) {
  }
  return 0;
}
