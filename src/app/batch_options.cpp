/*
 * Turns the words of a batch command line into a BatchCommand and holds the help text. Nothing is
 * printed and no file is opened here: a mistake comes back as a command of kind kUsageError with
 * its message filled in. The words are walked twice, first for a request for help, then for the
 * command word, the file and the options, and the second walk stops at the first mistake.
 */
#include "app/batch_options.h"

#include <charconv>

#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

namespace {

// Also the length that the "--max-steps=N" form is cut by, so the prefix spelled out in the parser
// must stay this name plus one "=".
constexpr std::string_view kMaxStepsOption = "--max-steps";

// The kind is left at its default, kUsageError. Only the message is converted: what the user typed
// is UTF-8 already and is appended as it stands.
BatchCommand usage_error(std::string_view cp865_text, std::string_view typed = {}) {
  BatchCommand c;
  c.error = cp865::to_utf8(cp865_text);
  c.error += typed;
  return c;
}

// A whole number from 1 up: a limit of 0 would run nothing and is more likely a slip.
bool parse_step_limit(std::string_view text, std::uint64_t& limit) {
  // Parsed into a local first, so the caller's limit keeps its old value when the text is refused.
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading blank or sign and reports overflow in ec. It stops quietly at the
  // first character that is no digit, so the test of end is what refuses "12x".
  if (ec != std::errc() || end != text.data() + text.size() || value == 0) return false;
  limit = value;
  return true;
}

}  // namespace

BatchCommand parse_batch_arguments(std::span<const std::string> args) {
  // Help is looked for before anything is checked, so "foo --help" gives the help and not an
  // error. After "--" the word is an ordinary argument: "run -- --help" names a file.
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      BatchCommand help;
      help.kind = BatchCommand::Kind::kHelp;
      return help;
    }
  }
  // The command word has to come first; an option placed before it is reported as an unknown
  // command.
  if (args.empty() || (args[0] != "asm" && args[0] != "run"))
    return usage_error("ukendt kommando: ", args.empty() ? "" : args[0]);

  BatchCommand c;
  c.kind = args[0] == "asm" ? BatchCommand::Kind::kAssemble : BatchCommand::Kind::kRun;
  bool have_file = false;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Only the first "--" is swallowed. A second one falls through to the branches below and
    // counts as a file name.
    if (!options_ended && a == "--") {
      options_ended = true;
    } else if (!options_ended && (a == kMaxStepsOption || a.starts_with("--max-steps="))) {
      // Tested before the number is looked at, so "asm X --max-steps" is told that the option
      // belongs to run, not that a number is missing.
      if (c.kind != BatchCommand::Kind::kRun)
        return usage_error("--max-steps hører kun til run"_cp);
      std::string_view value;
      if (a == kMaxStepsOption) {
        // The next word is taken as the number whatever it looks like, and the increment keeps the
        // loop from reading it again as a file.
        if (++i == args.size()) return usage_error("--max-steps mangler et tal");
        value = args[i];
      } else {
        // "--max-steps=500" leaves "500"; "--max-steps=" leaves an empty text, which
        // parse_step_limit refuses.
        value = a.substr(kMaxStepsOption.size() + 1);
      }
      if (!parse_step_limit(value, c.max_steps))
        return usage_error("--max-steps skal være et helt tal fra 1: "_cp, value);
    } else if (!options_ended && a.size() > 1 && a.front() == '-') {
      // A lone "-" is too short for this branch and is taken as a file name.
      return usage_error("ukendt tilvalg: ", a);
    } else if (have_file) {
      return usage_error("for mange argumenter");
    } else {
      c.file = a;
      have_file = true;
    }
  }
  if (!have_file) return usage_error("filnavn mangler");
  return c;
}

// The suffix after the last literal applies to the whole joined text. The default of 1000000 is
// written out by hand here and has to follow kDefaultMaxSteps.
std::string_view batch_help_text() {
  return "Brug: breko asm FIL\n"
         "      breko run FIL [--max-steps N]\n"
         "\n"
         "Assemblerer og kører et BREKO-program uden skærm, fx når mange elevers programmer\n"
         "skal prøves. FIL læses som med Load (uden filtype læses FIL.BRK) og assembleres som\n"
         "med HurtigAssemblering i en tom maskine.\n"
         "\n"
         "  asm    skriver lagerbilledet: en linie for hver celle, der ikke er 0, med adresse,\n"
         "         ord og ordet i symbolsk form.\n"
         "  run    kører programmet fra adresse 0 med A = 0. IND læser en linie fra standard-\n"
         "         input som et tal tastet i IND-feltet: blanktegn omkring tallet tæller ikke,\n"
         "         kun de første 6 tegn tæller, et tal uden for -32768..32767 regnes om til\n"
         "         området, og andet end et tal giver 0. En tom linie eller slut på input\n"
         "         stopper kørslen som ESC. UD skriver tallet som en linie på standard-output,\n"
         "         og division med 0 skriver \"DIV. MED 0\". Til sidst skrives en linie på\n"
         "         standard-fejl om, hvordan kørslen sluttede, med A, P og antal udførte ordrer.\n"
         "\n"
         "  --max-steps N   stop kørslen efter N ordrer (standard 1000000)\n"
         "  --help          vis denne hjælp\n"
         "\n"
         "En fejl i programmet skrives som FIL:LINIE:KOLONNE: fejltekst, med linien og en ^\n"
         "under kolonnen.\n"
         "\n"
         "Afslutningsstatus: 0 STOP (asm: ingen fejl), 1 fejl i assembleringen, 2 filen kan\n"
         "ikke læses eller kommandoen er forkert, 3 grænsen for antal ordrer er nået, 4 slut\n"
         "på input eller en tom linie under IND, 5 DIV. MED 0.\n"
         "\n"
         "Eksempel:\n"
         "  $ printf '19\\n23\\n' | breko run examples/INDUD.BRK\n"
         "  42\n"
         "  Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n"_cp;
}

}  // namespace breko
