#include "commands/printing.h"

#include <string>
#include <string_view>

#include "screen/dialogs.h"
#include "commands/commands.h"
#include "screen/screen.h"
#include "platform/cp865.h"
#include "platform/key_codes.h"

namespace breko {

using namespace breko::literals;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIndent = "      ";
// A file name shorter than this is padded so that it ends in column 44, under the rule's end.
constexpr std::size_t kNameField = 26;

std::string header_line(std::string_view file_name) {
  std::string line = std::string(kIndent) + std::string("BREKO  BINÆR"_cp);
  if (file_name.size() < kNameField) line.append(kNameField - file_name.size(), ' ');
  line += file_name;
  line += kLineEnd;
  return line;
}

std::string rule_line() { return std::string(kIndent) + std::string(38, '='); }

// One printer step, made again for as long as it fails and the user answers G)entag. False
// after A)fbryd: the listing is dropped then, so nothing of it is printed.
template <typename Step>
bool printer_step(Program& p, Printer& printer, Step step) {
  for (;;) {
    bool ok = true;
    bool abort = false;
    check_printer(p, step(), ok, abort);
    if (ok) return true;
    if (abort) {
      printer.cancel();
      return false;
    }
  }
}

bool send_step(Program& p, Printer& printer, std::string_view text) {
  return printer_step(p, printer, [&] { return printer.send(text); });
}

// Between two source lines: a waiting key is taken, and ESC asks whether to stop.
bool stop_requested(Program& p) {
  Console& c = p.console;
  if (!c.console_key_pressed()) return false;
  std::uint8_t k = c.console_read_key();
  if (k == key::kExtended) {
    c.console_read_key();
    k = key::kSpace;
  }
  p.LastKey = k;
  if (k != key::kEsc) return false;
  open_message_box(p, "", "Ønskes printeroutput"_cp, "stoppet (j/n)?", "", false);
  const bool stop = ask_yes_no(p);
  close_message_box(p);
  return stop;
}

}  // namespace

void check_printer(Program& p, bool step_succeeded, bool& ok, bool& abort) {
  if (step_succeeded) return;
  ok = false;
  // A host with no printer at all says so: waiting for it to become ready would be in vain.
  open_message_box(p, "", p.printer.none_set_up() ? "Ingen printer er sat op" : "Printer ikke klar",
                   "G)entag  eller  A)fbryd", "", true);
  std::uint8_t k = p.console.console_read_key();
  abort = k == 'A' || k == 'a';
  if (k == key::kExtended) k = p.console.console_read_key();
  p.LastKey = k;
  close_message_box(p);
}

void print_command(Program& p) {
  Printer& printer = p.printer;

  clear_menu_bar(p);
  show_title(p, "PRINT");
  p.console.console_goto(1, 3);
  // The readiness probe: an empty line, which asks the host afresh on every repetition.
  if (!printer_step(p, printer, [&] { return printer.probe() && printer.send(kLineEnd); }))
    return;
  write_at(p, 1, 3, "Der udskrives på printer"_cp);

  if (!send_step(p, printer, header_line(p.CurrentFileName))) return;
  if (!send_step(p, printer, rule_line())) return;
  for (int n = 0; n < 4; ++n)
    if (!send_step(p, printer, kLineEnd)) return;
  for (int i = 0; i <= p.text.last_line(); ++i) {
    const std::string line = std::string(kIndent) + std::string(p.text.line_text(i)) +
                             std::string(kLineEnd);
    if (!send_step(p, printer, line)) return;
    if (stop_requested(p)) break;
  }
  for (int n = 0; n < 3; ++n)
    if (!send_step(p, printer, kLineEnd)) return;
  // The release. The host's print system takes the listing only now, so this is where a
  // printer that went away shows; the box offers the same choice as for any other step.
  printer_step(p, printer, [&] { return printer.finish(); });
}

}  // namespace breko
