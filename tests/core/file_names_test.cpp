#include "core/file_names.h"

#include <gtest/gtest.h>

#include "core/source_file.h"
#include "platform/cp865.h"

namespace breko {
namespace {

using namespace breko::literals;

TEST(FileNames, DefaultExtensionOnlyForANameWithoutOne) {
  struct Case {
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"", ""},
      {"PROG", ".BRK"},
      {"PROG.", ""},
      {"PROG.BRC", ""},
      {"A:\\KURSUS\\PROG", ".BRK"},
      {"KURSUS.V2\\PROG", ".BRK"},  // a dot in a directory name is no extension
      {"A:", ".BRK"},
      {"SUB\\", ".BRK"},
      {"*", ".BRK"},
      {"*.*", ""},
      {"12345678", ".BRK"},
      {"LANGTPROGRAMNAVN", ".BRK"},  // long names are names too
  };
  for (const auto& c : cases) EXPECT_EQ(default_extension(c.name), c.extension) << c.name;
}

TEST(FileNames, SplitPathAtTheLastSeparatorAndTheFirstDotAfterIt) {
  struct Case {
    const char* path;
    SplitPath parts;
  };
  const Case cases[] = {
      {"", {"", "", ""}},
      {"PROG.BRK", {"", "PROG", ".BRK"}},
      {"A:\\KURSUS\\PROG.BRK", {"A:\\KURSUS\\", "PROG", ".BRK"}},
      {"A:PROG.BRC", {"A:", "PROG", ".BRC"}},
      {"KURSUS.V2\\PROG", {"KURSUS.V2\\", "PROG", ""}},
      {"PROG.", {"", "PROG", "."}},
      {"SUB\\", {"SUB\\", "", ""}},
      {"..\\X.BRK", {"..\\", "X", ".BRK"}},
      {"C:\\ET LANGT KATALOG\\LANGTPROGRAMNAVN.BRKX",
       {"C:\\ET LANGT KATALOG\\", "LANGTPROGRAMNAVN", ".BRKX"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_path(c.path), c.parts) << c.path;
}

TEST(FileNames, TheRememberedNameHasNoDirectoryAndNoSecondExtension) {
  struct Case {
    const char* path;
    const char* remembered;
  };
  const Case cases[] = {
      {"PROG.BRK", "PROG.BRK"},
      {"A:\\KURSUS\\PROG.BRK", "PROG.BRK"},
      {"PROG.BRC", "PROG"},
      {"KURSUS\\prog.brc", "prog"},  // a host name keeps its case and is still the second kind
      {"PROG.", "PROG."},
      {"PROG", "PROG"},
      {"PROG.TXT", "PROG.TXT"},
      {"LANGTPROGRAMNAVN.BRK", "LANGTPROGRAMNAVN.BRK"},
  };
  for (const auto& c : cases) EXPECT_EQ(remembered_file_name(c.path), c.remembered) << c.path;
}

// Letters whose capital the code page has are raised, a..z and æ ø å among them; the rest stay.
TEST(FileNames, LettersAreUpperCasedAsTheFileSystemComparesThem) {
  constexpr std::string_view kMixed = " prog-æøå.brk~éüäö àß½"_cp;
  std::string text(kMixed);
  upper_case_letters(text);
  EXPECT_EQ(text, " PROG-ÆØÅ.BRK~ÉÜÄÖ àß½"_cp);
}

}  // namespace
}  // namespace breko
