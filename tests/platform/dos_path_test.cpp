/*
 * Checks, mostly by tables of cases, the DOS rules for names that need no disk: masks, attribute
 * filters, listing order, path splitting and the passage between host names and CP865. Typed text
 * and masks are CP865 with DOS separators, while host names are UTF-8, so the cases with Danish
 * letters use _cp literals on the DOS side. Conversion from the host comes in two kinds, an exact
 * one that may refuse a name and one for display that puts a question mark for what it cannot
 * show.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp865.h"

namespace breko::dos {
namespace {

using namespace breko::literals;

struct MaskCase {
  std::string_view mask, name;
  bool matches;
};

TEST(DosMask, MatchesAsDosUsersExpect) {
  const MaskCase cases[] = {
      // The masks the file commands build.
      {"*.BRK", "PROG.BRK", true},
      {"*.BRK", "prog.brk", true},
      {"*.BRK", "Prog.Brk", true},
      {"*.BRK", "PROG.BRC", false},
      {"*.BRK", "PROG", false},
      {"*.BRK", "PROG.BRKX", false},
      {"*.BRK", "PROG.BRK.BAK", false},
      {"*.BRK", "A.B.BRK", true},
      {"*.BRC", "X.brc", true},
      // Every name, with or without an extension, directories included.
      {"*.*", "PROG.BRK", true},
      {"*.*", "README", true},
      {"*.*", "KURSUS", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      // A mask without a dot has an empty extension.
      {"*", "README", true},
      {"*", "PROG.BRK", false},
      {"*", "..", true},
      {"*.", "README", true},
      {"*.", "PROG.BRK", false},
      {"PROG", "prog", true},
      {"PROG", "PROG.BRK", false},
      // "?" is one character, or nothing once the name's part has ended.
      {"PROG????.BRK", "PROG.BRK", true},
      {"PROG????.BRK", "PROGRAM1.BRK", true},
      {"PROG????.BRK", "PROGRAM12.BRK", false},
      {"?.BRK", "A.BRK", true},
      {"?.BRK", "AB.BRK", false},
      {"??.BRK", "A.BRK", true},
      {"A?B.BRK", "AB.BRK", false},
      {"A?B.BRK", "AXB.BRK", true},
      {"*.BR?", "X.BR", true},
      {"*.BR?", "X.B", false},
      {"*.?", "README", true},
      // "*" inside a part absorbs any run, dots of the base included.
      {"P*K.BRK", "PARK.BRK", true},
      {"P*K.BRK", "PARX.BRK", false},
      {"*A*.BRK", "BANAN.BRK", true},
      {"*.tar.gz", "a.tar.gz", true},
      {"*.BRK", ".brk", true},
      // Case folding covers the Danish letters of the code page.
      {"*.BRK"_cp, "æble.brk"_cp, true},
      {"ÆBLE.BRK"_cp, "æble.brk"_cp, true},
      {"ØL*.*"_cp, "øllet"_cp, true},
      {"ÅR.BRK"_cp, "år.brk"_cp, true},
      {"ÆBLE.BRK"_cp, "ØBLE.BRK"_cp, false},
      {"É.BRK"_cp, "é.brk"_cp, true},
      // Nothing matches an empty mask.
      {"", "PROG", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

TEST(DosAttributes, HiddenSystemAndDirectoryEntriesOnlyWhenAsked) {
  struct Case {
    std::uint8_t entry, mask;
    bool admitted;
  };
  // A hidden, system, directory or volume label bit on the entry must also be in the mask, and
  // with two such bits both must be: a hidden directory fails a mask of kDirectory alone.
  // Read-only and archive never keep an entry out. The masks 55 and 63 differ by 8, the volume
  // label.
  const Case cases[] = {
      {kArchive, 0, true},
      {kArchive | kReadOnly, 0, true},
      {kDirectory, 0, false},
      {kDirectory, 55, true},
      {kHidden | kArchive, 55, true},
      {kHidden | kArchive, kDirectory, false},
      {kSystem, 55, true},
      {kSystem, kHidden | kDirectory, false},
      {kDirectory | kHidden, kDirectory, false},
      {kVolumeLabel, 55, false},
      {kVolumeLabel, 63, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(attributes_admitted(c.entry, c.mask), c.admitted)
        << int{c.entry} << " with mask " << int{c.mask};
}

TEST(DosListingOrder, DotsFirstThenByNameIgnoringCase) {
  std::vector<std::string> names = {"b.brk", "KURSUS", "..", "A.BRK", "a.brk", "!x", ".", "c"};
  // "A.BRK" and "a.brk" are equal but for case, so the order needs a second rule to tell them
  // apart; std::sort promises nothing about the order of equals. The dot entries come before "!x",
  // though "!" sorts below "." as a character.
  std::sort(names.begin(), names.end(), listing_order);
  EXPECT_EQ(names,
            (std::vector<std::string>{".", "..", "!x", "A.BRK", "a.brk", "b.brk", "c", "KURSUS"}));
}

TEST(DosNames, PlainNamesCanBeOneComponent) {
  // Only one dot and two dots are special: three dots, or a leading dot, make a usable name.
  for (const std::string_view name : std::initializer_list<std::string_view>{
           "PROG.BRK", "my program.brk", ".hidden", "...", "æble"_cp})
    EXPECT_TRUE(is_plain_name(name)) << name;
  // Separators, the colon, wildcards and control characters are refused. The lengths are given
  // because a zero byte would otherwise end the literal early.
  for (const std::string_view name : std::initializer_list<std::string_view>{
           "", ".", "..", "A\\B", "A/B", "A:B", "*.BRK", "P?", std::string_view("A\0B", 3),
           std::string_view("A\x1B", 2), std::string_view("\x7F", 1)})
    EXPECT_FALSE(is_plain_name(name)) << name;
}

TEST(DosPath, SplitsDriveRootAndComponents) {
  struct Case {
    std::string_view path;
    TypedPath typed;
  };
  // The fields are the drive letter or 0, whether the path starts at the root, its components, and
  // whether it ends in a separator. "C:" names a drive without its root, unlike "A:\". Both kinds
  // of slash separate, a doubled one adds no empty component, and ".." is kept for the caller to
  // resolve. The drive letter is put in capitals, but names stay as typed.
  const Case cases[] = {
      {"", {0, false, {}, false}},
      {"PROG.BRK", {0, false, {"PROG.BRK"}, false}},
      {"C:", {'C', false, {}, false}},
      {"c:prog", {'C', false, {"prog"}, false}},
      {"A:\\", {'A', true, {}, true}},
      {"\\", {0, true, {}, true}},
      {"A:\\KURSUS\\PROG.BRK", {'A', true, {"KURSUS", "PROG.BRK"}, false}},
      {"/home/pupil", {0, true, {"home", "pupil"}, false}},
      {"SUB\\", {0, false, {"SUB"}, true}},
      {"SUB/x\\y", {0, false, {"SUB", "x", "y"}, false}},
      {"..\\..\\X", {0, false, {"..", "..", "X"}, false}},
      {"A\\\\B", {0, false, {"A", "B"}, false}},
      // Only a letter before the colon is a drive.
      {"1:X", {0, false, {"1:X"}, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_path(c.path), c.typed) << c.path;
}

TEST(DosHostNames, ExactConversionOnlyWhenItComesBackTheSame) {
  // The test is a round trip: a name is accepted if its CP865 form leads back to the same host
  // name. Otherwise a user could type what is shown and reach another file, or none.
  EXPECT_EQ(exact_from_host("prog.brk"), "prog.brk");
  EXPECT_EQ(exact_from_host("æble.brk"), std::string("æble.brk"_cp));
  EXPECT_EQ(exact_from_host("日本.brk"), std::nullopt);
  EXPECT_EQ(exact_from_host("\xFF.brk"), std::nullopt);  // not UTF-8
  // "☺" has a CP865 code (01h), but that code names the control character U+0001.
  EXPECT_EQ(exact_from_host("☺.brk"), std::nullopt);
}

TEST(DosHostNames, ShownTextMarksWhatCp865Lacks) {
  EXPECT_EQ(shown_from_host("søren"), std::string("søren"_cp));
  // One question mark stands for one character, not one byte: the two Japanese characters take six
  // bytes in UTF-8.
  EXPECT_EQ(shown_from_host("日本x"), "??x");
  EXPECT_EQ(shown_from_host("\xFFx"), "?x");
}

TEST(DosHostNames, DirectoryTextIsDriveCWithBackslashes) {
  // The root keeps its backslash, while other directories have none at the end.
  EXPECT_EQ(directory_text({}), "C:\\");
  EXPECT_EQ(directory_text({"home", "pupil"}), "C:\\home\\pupil");
  EXPECT_EQ(directory_text({"home", "søren"}), std::string("C:\\home\\søren"_cp));
}

}  // namespace
}  // namespace breko::dos
