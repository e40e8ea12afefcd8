// Picks a frontend and runs the program on it.
//
//   breko               the window when a graphical display is there and it opens, else the
//                       terminal
//   breko --terminal    the terminal
//   breko --window      the window
//   breko --help | --version
//
//   breko asm FILE..., breko run FILE..., breko test CASES FILE...   batch mode without a
//                       screen (src/batch/)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "breko_version.h"
#include "batch/batch.h"
#include "batch/batch_report.h"
#include "app/start.h"
#include "platform/cp865.h"
#include "platform/file_system.h"
#include "platform/optional_parts.h"
#include "platform/recovery_file.h"
#include "platform/terminal/terminal_frontend.h"
#include "screen/layout.h"

namespace {

using namespace breko::literals;

constexpr int kExitUsage = 2;

enum class FrontendChoice { kAutomatic, kTerminal, kWindow };

struct Invocation {
  enum class Kind { kInteractive, kHelp, kVersion, kUsageError };
  Kind kind = Kind::kInteractive;
  FrontendChoice frontend = FrontendChoice::kAutomatic;
  std::string error;  // kUsageError: what was wrong
};

Invocation parse_arguments(int argc, char** argv) {
  Invocation inv;
  if (argc > 2) {
    inv.kind = Invocation::Kind::kUsageError;
    inv.error = breko::cp865::to_utf8("for mange argumenter"_cp);
    return inv;
  }
  if (argc < 2) return inv;
  const std::string_view arg = argv[1];
  if (arg == "--terminal") {
    inv.frontend = FrontendChoice::kTerminal;
  } else if (arg == "--window") {
    inv.frontend = FrontendChoice::kWindow;
  } else if (arg == "--help" || arg == "-h") {
    inv.kind = Invocation::Kind::kHelp;
  } else if (arg == "--version") {
    inv.kind = Invocation::Kind::kVersion;
  } else {
    inv.kind = Invocation::Kind::kUsageError;
    // Escaped as batch mode shows a name: a typed option must not act on the terminal.
    inv.error = breko::cp865::to_utf8("ukendt tilvalg: "_cp) + breko::shown_name(arg);
  }
  return inv;
}

void print_utf8(std::FILE* to, std::string_view cp865_text) {
  std::fputs(breko::cp865::to_utf8(cp865_text).c_str(), to);
}

void print_help() {
  print_utf8(stdout,
             "Brug: breko [--terminal | --window]\n"
             "      breko asm FIL...\n"
             "      breko run [--max-steps N] [--trace SPOR] FIL...\n"
             "      breko test [--max-steps N] [--vis-alle] [--json] TILFÆLDE FIL...\n"
             "                     (se 'breko test --help')\n"
             "      breko --help | --version\n"
             "\n"
             "BREKO: skriv, assembler og kør programmer til en lille binær maskine.\n"
             "\n"
             "  --terminal   kør i terminalen (mindst 80 x 25 tegn)\n"
             "  --window     kør i et vindue\n"
             "  --help       vis denne hjælp\n"
             "  --version    vis versionsnummeret\n"
             "\n"
             "Uden tilvalg bruges et vindue, når der er en grafisk skærm, ellers terminalen.\n"_cp);
}

// The program on an open frontend, with the host's files, printer and recovery files.
[[noreturn]] void run_on(breko::PacedFrontend& frontend) {
  frontend.set_on_display_lost([] {
    breko::write_recovery_file_now();
    breko::remove_unfinished_temporary();
  });
  breko::HostFileSystem files;
  // The print system is loaded only once Print is first used.
  const std::unique_ptr<breko::Printer> printer = breko::host_printer();
  // After the frontend's own handlers: the signals write the recovery file, then reach them.
  breko::HostRecoveryStore recovery;
  breko::install_recovery_signal_handlers();
  breko::run_breko_on(frontend, files, *printer, recovery);
}

bool graphical_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  // The batch commands work on files and the standard streams: no frontend is ever opened.
  if (argc >= 2 && breko::is_batch_command(argv[1])) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    breko::HostFileSystem files;
    return breko::batch_main_on_standard_streams(args, files);
  }
  const Invocation inv = parse_arguments(argc, argv);
  switch (inv.kind) {
    case Invocation::Kind::kHelp:
      print_help();
      return 0;
    case Invocation::Kind::kVersion:
      std::printf("BREKO %s\n", BREKO_VERSION_TEXT);
      return 0;
    case Invocation::Kind::kUsageError:
      std::fprintf(stderr, "breko: %s\n", inv.error.c_str());
      print_utf8(stderr, "Prøv 'breko --help'.\n"_cp);
      return kExitUsage;
    case Invocation::Kind::kInteractive:
      break;
  }
  if (inv.frontend == FrontendChoice::kWindow ||
      (inv.frontend == FrontendChoice::kAutomatic && graphical_display())) {
    std::string error;
    if (const auto window = breko::open_window(error)) run_on(*window);
    if (inv.frontend == FrontendChoice::kWindow) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitUsage;
    }
  }
  std::string error;
  const auto terminal = breko::terminal::TerminalFrontend::open(error, breko::layout::kBinaryFields);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitUsage;
  }
  run_on(*terminal);
}
