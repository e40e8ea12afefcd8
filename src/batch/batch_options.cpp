/*
 * Turns the words typed after breko into one BatchCommand, or into one that carries a usage
 * message. parse_batch_arguments looks for a help request first, then takes the command word, then
 * makes a single pass in which option_value recognises the options that take a value. Words that
 * are no option gather as names, and only after the pass are they split into a cases file and
 * programs, because options may stand among them. The first fault ends the parse, and the
 * half-filled command is dropped.
 */
#include "batch/batch_options.h"

#include <charconv>

#include "batch/batch_report.h"
#include "platform/cp865.h"
#include "platform/dos_path.h"

namespace breko {

using namespace breko::literals;

namespace {

// The kind is left at its default, kUsageError, which marks the result as a failure. The message
// is CP865 and the typed word UTF-8, so they are converted apart, the word by shown_name, which
// also makes control characters visible.
BatchCommand usage_error(std::string_view cp865_text, std::string_view typed = {}) {
  BatchCommand c;
  c.error = cp865::to_utf8(cp865_text);
  c.error += shown_name(typed);
  return c;
}

// "--name VALUE" or "--name=VALUE" at args[i]: true, with the value, when args[i] is the option;
// i moves to the value. `missing` tells that the value is not there.
bool option_value(std::span<const std::string> args, std::size_t& i, std::string_view name,
                  std::string_view& value, bool& missing) {
  const std::string_view a = args[i];
  if (a == name) {
    // When the option is the last word, i ends up equal to args.size(), so the caller must return
    // before it reads args[i] again.
    missing = ++i == args.size();
    if (!missing) value = args[i];
    return true;
  }
  // The '=' must follow the name at once: --trace=SPOR gives SPOR, while --tracer=SPOR is no
  // match. For --trace= the value is empty but `missing` stays false, so callers have to refuse an
  // empty value themselves.
  if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
    value = a.substr(name.size() + 1);
    return true;
  }
  return false;
}

// kUsageError doubles as the answer for an unknown word, so the parser tests for it before it
// keeps the kind.
BatchCommand::Kind command_kind(std::string_view word) {
  if (word == "asm") return BatchCommand::Kind::kAssemble;
  if (word == "run") return BatchCommand::Kind::kRun;
  if (word == "test") return BatchCommand::Kind::kTest;
  return BatchCommand::Kind::kUsageError;
}

}  // namespace

bool parse_step_limit(std::string_view text, std::uint64_t& limit) {
  std::uint64_t value = 0;
  // For an unsigned type from_chars skips no blanks and accepts no sign, and a number too large
  // for 64 bits sets ec. Comparing end with the end of the text refuses a tail: 12x fails although
  // 12 was read, while 007 gives 7.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0) return false;
  limit = value;
  return true;
}

BatchCommand parse_batch_arguments(std::span<const std::string> args) {
  // This pass runs before the command word is looked at, so --help works alone or after a mistyped
  // command. It also sees words that would be an option's value: run --trace --help shows the
  // help. After -- the same word is a file name.
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      BatchCommand help;
      help.kind = BatchCommand::Kind::kHelp;
      return help;
    }
  }
  if (args.empty() || command_kind(args[0]) == BatchCommand::Kind::kUsageError)
    return usage_error("ukendt kommando: ", args.empty() ? "" : args[0]);

  BatchCommand c;
  c.kind = command_kind(args[0]);
  const bool run = c.kind == BatchCommand::Kind::kRun;
  const bool test = c.kind == BatchCommand::Kind::kTest;
  std::vector<std::string> names;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Stays on the word that began this round, even when option_value moves i on to the value. The
    // option branches all test options_ended, so after -- each word, a second -- included, falls
    // through to the names.
    const std::string_view a = args[i];
    std::string_view value;
    bool missing = false;
    if (!options_ended && a == "--") {
      options_ended = true;
    } else if (!options_ended && option_value(args, i, "--max-steps", value, missing)) {
      // The command is checked before the value, so asm --max-steps says that the option belongs
      // elsewhere, not that its number is missing.
      if (!run && !test) return usage_error("--max-steps hører kun til run og test"_cp);
      if (missing) return usage_error("--max-steps mangler et tal");
      if (!parse_step_limit(value, c.max_steps))
        return usage_error("--max-steps skal være et helt tal fra 1: "_cp, value);
    } else if (!options_ended && option_value(args, i, "--trace", value, missing)) {
      if (!run) return usage_error("--trace hører kun til run"_cp);
      if (missing || value.empty())
        return usage_error("--trace mangler et filnavn (eller - for standard-fejl)");
      c.trace = std::string(value);
    } else if (!options_ended && a == "--liste") {
      if (c.kind != BatchCommand::Kind::kAssemble)
        return usage_error("--liste hører kun til asm"_cp);
      c.listing = true;
    } else if (!options_ended && test && a == "--vis-alle") {
      // With test as part of the condition, asm --vis-alle matches no branch and ends as an
      // unknown option, unlike --liste or --format, whose messages name the command they belong
      // to.
      c.show_all = true;
    } else if (!options_ended && test && a == "--json") {
      c.format = BatchCommand::Format::kJson;
    } else if (!options_ended && test && a == "--ens") {
      c.same = true;
    } else if (!options_ended && option_value(args, i, "--format", value, missing)) {
      if (!test) return usage_error("--format hører kun til test"_cp);
      // --json sets the same field, so in --json --format csv the later one wins. A missing value
      // leaves `value` empty, matches no name and ends in the last branch.
      if (value == "tabel") c.format = BatchCommand::Format::kTable;
      else if (value == "json") c.format = BatchCommand::Format::kJson;
      else if (value == "csv") c.format = BatchCommand::Format::kCsv;
      else if (value == "gradescope") c.format = BatchCommand::Format::kGradescope;
      else return usage_error("--format skal være tabel, json, csv eller gradescope, ikke "_cp,
                              missing ? "" : value);
    } else if (!options_ended && option_value(args, i, "--ud", value, missing)) {
      if (!test) return usage_error("--ud hører kun til test"_cp);
      if (missing || value.empty()) return usage_error("--ud mangler en mappe");
      c.out_folder = std::string(value);
    } else if (!options_ended && a.size() > 1 && a.front() == '-') {
      // The length test lets a lone - through as a name, which test needs for reading its cases
      // from standard input.
      return usage_error("ukendt tilvalg: ", a);
    } else {
      names.emplace_back(a);
    }
  }
  if (test) {
    if (names.empty()) return usage_error("filen med testtilfælde mangler"_cp);
    // A program first means no cases file: each program brings its own cases.
    c.own_cases = names.front().size() > 4 && dos::same_name(names.front().substr(
                      names.front().size() - 4), ".BRK");
    // GANGE.TST GANGE.BRK gives the first name to cases and leaves one program; GANGE.BRK
    // INDUD.BRK keeps both as programs and leaves cases empty. The length test above also keeps
    // size() - 4 from wrapping for a short name.
    if (!c.own_cases) {
      c.cases = names.front();
      names.erase(names.begin());
    }
  }
  // Checked after the cases file has been taken out, so test GANGE.TST alone is refused here.
  if (names.empty()) return usage_error("filnavn mangler");
  c.files = std::move(names);
  return c;
}

// The text repeats facts that live in code: the default limit is kDefaultMaxSteps, and the order
// 2, 1, 6, 5, 4, 3 is the ranking in worse_status. A change to either has to be made here as well.
std::string_view batch_help_text() {
  // Adjacent literals join into one before _cp applies, so the single suffix at the end covers
  // every line. In the last example maks 200 stands after two cases and so limits only the third,
  // the one GANGE.BRK fails.
  return "Brug: breko asm [--liste] FIL...\n"
         "      breko run [--max-steps N] [--trace SPOR] FIL...\n"
         "      breko test [--max-steps N] [--vis-alle] [--format F] [--ud MAPPE] [--ens]\n"
         "                 [TILFÆLDE] FIL...\n"
         "\n"
         "Assemblerer, kører og afprøver BREKO-programmer uden skærm, fx når mange\n"
         "elevers programmer skal prøves. FIL læses som med Load (uden filtype læses\n"
         "FIL.BRK) og assembleres som med HurtigAssemblering i en tom maskine.\n"
         "\n"
         "  asm    skriver lagerbilledet: en linie for hver celle, der ikke er 0, med\n"
         "         adresse, ord og ordet i symbolsk form.\n"
         "         Med --liste skrives hver celle op til programmets sidste med\n"
         "         nummer og tekst på den linie, der fyldte den (tomme celler i\n"
         "         én linie), og til sidst navnene (labels og variable) med deres\n"
         "         adresser.\n"
         "  run    kører programmet fra adresse 0 med A = 0. IND læser en linie fra\n"
         "         standard-input som et tal tastet i IND-feltet: blanktegn omkring\n"
         "         tallet tæller ikke, kun de første 6 tegn tæller, et tal uden for\n"
         "         -32768..32767 regnes om til området, og andet end et tal giver 0. En\n"
         "         tom linie eller slut på input stopper kørslen som ESC. UD skriver\n"
         "         tallet som en linie på standard-output, og division med 0 skriver\n"
         "         \"DIV. MED 0\". Til sidst skrives en linie på standard-fejl om, hvordan\n"
         "         kørslen sluttede, med A, P og antal udførte ordrer.\n"
         "  test   kører hvert program med hvert tilfælde i filen TILFÆLDE og skriver en\n"
         "         linie for hvert program: navnet, antal beståede tilfælde ud af alle,\n"
         "         og det første tilfælde, der ikke bestod, med hvad der gik galt. Et\n"
         "         tilfælde består, når programmet når STOP efter at have skrevet netop\n"
         "         de ventede tal med UD. Er den første fil et program (.BRK) eller en\n"
         "         mappe, afprøves hvert program med sine egne ;=-linier. TILFÆLDE - læser\n"
         "         tilfældene fra standard-input. En mappe står for alle .BRK-filer i den.\n"
         "\n"
         "Med flere filer får hver fil sit resultat med navnet over; run giver dem alle\n"
         "det samme input.\n"
         "\n"
         "  --max-steps N   stop kørslen efter N ordrer (standard 1000000)\n"
         "  --trace SPOR    run: skriv en linie for hver udført ordre i filen SPOR (- for\n"
         "                  standard-fejl): ordrens nummer, nummeret på den linie, der\n"
         "                  fyldte cellen (tomt, hvis ingen linie fyldte den), P\n"
         "                  (ordrens adresse), ordet, ordet i symbolsk form, A efter\n"
         "                  ordren og hvad IND læste eller UD skrev\n"
         "  --vis-alle      test: skriv også en linie for hvert tilfælde\n"
         "  --format F      test: tabel (standard), json, csv (UTF-8 med BOM, en linie\n"
         "                  pr. fil: fil, point, maks, bestået, tilfælde, første fejl)\n"
         "                  eller gradescope (results.json pr. fil i MAPPE/NAVN/)\n"
         "  --json          test: det samme som --format json\n"
         "  --ud MAPPE      test: mappen til gradescope-resultaterne\n"
         "  --ens           test: vis grupper af filer med samme program (navne,\n"
         "                  kommentarer og opstilling tæller ikke)\n"
         "  --help          vis denne hjælp\n"
         "\n"
         "Filen TILFÆLDE har et tilfælde på hver linie: tallene til IND, så =>, så de\n"
         "tal, UD skal skrive, alle adskilt af blanktegn. ; indleder en kommentar, og en\n"
         "linie \"maks N\" sætter grænsen for antal ordrer for tilfældene efter den.\n"
         "Foran tallene kan stå et navn og et kolon, efter dem \"point N\" (ellers 1), og\n"
         "\"skjult\" først gør tilfældet skjult for eleven. En linie, der ender med \\,\n"
         "fortsætter på den næste. \"kræv MULT\" og \"forbyd DIV\" (alle ordrer) kræver\n"
         "eller forbyder en ordre i programmet. Store og små bogstaver er ens. I et\n"
         "program er en linie, der begynder med ;=, et tilfælde til elevens afprøvning.\n"
         "Et tilfælde, der bestod, men hvor A løb over ±32767, eller hvor IND ikke\n"
         "læste alle tallene, mærkes (!) i tabellen. JSON har feltet \"version\" (2).\n"
         "\n"
         "En fejl i programmet skrives som FIL:LINIE:KOLONNE: fejltekst, med linien og en\n"
         "^ under kolonnen. Navne skrives med styretegn og andet end UTF-8 som \\xHH.\n"
         "\n"
         "Afslutningsstatus: 0 STOP (asm: ingen fejl, test: alle tilfælde bestået), 1\n"
         "fejl i assembleringen (test: i filen TILFÆLDE), 2 en fil eller standard-input\n"
         "kan ikke læses, der kan ikke skrives, eller kommandoen er forkert, 3 grænsen\n"
         "for antal ordrer er nået, 4 slut på input eller en tom linie under IND, 5 DIV.\n"
         "MED 0, 6 et tilfælde bestod ikke. Med flere filer gælder den værste: 2, så 1,\n"
         "så 6, 5, 4 og 3.\n"
         "\n"
         "Eksempel:\n"
         "  $ printf '19\\n23\\n' | breko run examples/INDUD.BRK\n"
         "  42\n"
         "  Maskinkodeprogram afsluttet (STOP): A = 42, P = 7, udførte ordrer: 7\n"
         "\n"
         "Eksempel med test i mappen examples, hvor filen GANGE.TST indeholder:\n"
         "  ; X gange Y\n"
         "  3 4 => 12\n"
         "  0 9 => 0\n"
         "  maks 200\n"
         "  7 100 => 700\n"
         "  $ breko test GANGE.TST GANGE.BRK INDUD.BRK\n"
         "  GANGE.BRK  2/3  tilfælde 3 (7 100 => 700): stoppede ikke efter 200 ordrer\n"
         "  INDUD.BRK  0/3  tilfælde 1 (3 4 => 12): ventede 12, fik 7\n"
         "  Bestået: 0 af 2 filer, 2 af 6 tilfælde\n"
         "  $ echo $?\n"
         "  6\n"_cp;
}

}  // namespace breko
