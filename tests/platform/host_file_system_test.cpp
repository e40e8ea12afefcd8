/*
 * Checks HostFileSystem, which answers DOS paths, masks and result numbers from a real directory
 * on the host. Each test gets a fresh temporary tree, fills it with plain C++ streams and
 * std::filesystem, and then asks a HostFileSystem started at its root, so what the class reports
 * is compared with files it did not make itself. The aliases of the one fixture only sort the
 * tests into suites: paths, searches, errors and text. Expected paths are built from the tree's
 * own place on disk, since that differs from run to run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp865.h"
#include "platform/file_system.h"

namespace breko {
namespace {

using namespace breko::literals;
namespace fs = std::filesystem;

constexpr std::uint8_t kListMask = 55;    // what the file list searches with
constexpr std::uint8_t kExistsMask = 63;  // what Save looks a name up with

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "breko-fs-XXXXXX").string();
    // On failure this leaves SetUp with root still empty; gtest then skips the test body but still
    // runs TearDown.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a tree that cannot be removed does not
    // fail a test that has passed.
    fs::remove_all(root, ec);
  }

  // Missing parent directories are made on the way, and a file already there is replaced. The
  // stream is a temporary, closed at the end of its statement, so the bytes are in the file before
  // the test opens it. Binary mode keeps CR, LF and 1Ah as given.
  void put(const fs::path& relative, std::string_view bytes) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }
  // Gives the raw bytes, line ends included. A file that cannot be opened gives an empty string,
  // just as an empty file does.
  std::string bytes_of(const fs::path& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The CP865 text that names `relative` below the tree as an absolute DOS path.
  std::string dos(const fs::path& relative = {}) { return dos_at(root / relative); }
  // Joins the parts of a host path with backslashes after the drive: /tmp/x/Kursus becomes
  // C:\tmp\x\Kursus. Joining root with an empty path leaves a trailing separator, which iterates
  // as an empty part; skipping it keeps dos() from ending in a backslash. The host's UTF-8 is
  // turned into CP865 last, as that is what the file system takes and returns.
  static std::string dos_at(const fs::path& absolute) {
    std::string text = "C:";
    for (const auto& part : absolute.relative_path())
      if (!part.empty()) text += "\\" + part.string();
    return cp865::from_utf8(text);
  }

  // Runs a search to its end. The loop stops at the first result other than kDosOk, so an empty
  // list can mean that nothing matched or that the search itself failed; first_result, when given,
  // receives the result of find_first to tell the two apart.
  std::vector<DirEntry> list(HostFileSystem& files, std::string_view mask,
                             std::uint8_t attributes = kListMask, int* first_result = nullptr) {
    FileSearch search;
    DirEntry entry;
    std::vector<DirEntry> found;
    int result = files.find_first(mask, attributes, search, entry);
    if (first_result) *first_result = result;
    while (result == kDosOk) {
      found.push_back(entry);
      result = files.find_next(search, entry);
    }
    EXPECT_NE(result, kDosOk);
    return found;
  }
  static std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
  }

  // Puts the bytes through a file and a reader and collects the lines, each cut to max_length.
  std::vector<std::string> read_all(std::string_view bytes, std::size_t max_length = 80) {
    put("IN.BRK", bytes);
    HostFileSystem files(root);
    std::unique_ptr<TextReader> reader;
    EXPECT_EQ(files.open_text_file("IN.BRK", reader), kDosOk);
    std::vector<std::string> lines;
    // ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded by the EXPECT above and left here before the null reader is used.
    if (!reader) return lines;
    // The cap on lines ends the test with a wrong result, not a hang, should at_end stay false.
    while (!reader->at_end() && lines.size() < 1000) {
      std::string line;
      EXPECT_EQ(reader->read_line(line, max_length), kDosOk);
      lines.push_back(line);
    }
    EXPECT_EQ(reader->close(), kDosOk);
    return lines;
  }

  fs::path root;
};

using HostFileSystemPaths = TempTree;

TEST_F(HostFileSystemPaths, StartsInTheGivenDirectoryShownAsDriveC) {
  HostFileSystem files(root);
  EXPECT_EQ(files.current_directory(), dos());
  EXPECT_EQ(HostFileSystem("/").current_directory(), "C:\\");
  // Neither a nor b exists in the tree: the ".." and the trailing separator must go from the start
  // path all the same.
  EXPECT_EQ(HostFileSystem(root / "a" / ".." / "b" / "").current_directory(), dos("b"));
}

TEST_F(HostFileSystemPaths, ChangeDirectoryFollowsDosForms) {
  fs::create_directories(root / "Kursus" / "Sub");
  fs::create_directories(root / "Other");
  put("FILE.BRK", "");
  struct Case {
    std::string path;
    int result;
    std::string then;  // the current directory afterwards
  };
  // A failed change must leave the current directory where it was, hence dos() beside every error.
  // "C:" and the empty path succeed and change nothing. "K*" would match Kursus as a mask, but
  // wildcards are not expanded in a directory path. In the forms cut from dos(), substr(1) drops
  // the "C" and substr(3) drops "C:\".
  const Case cases[] = {
      {"Kursus", kDosOk, dos("Kursus")},
      {"KURSUS", kDosOk, dos("Kursus")},  // found ignoring case, shown as it is on disk
      {"kursus\\sub", kDosOk, dos("Kursus/Sub")},
      {"kursus/SUB", kDosOk, dos("Kursus/Sub")},
      {dos("Other"), kDosOk, dos("Other")},
      {"c" + dos("Other").substr(1), kDosOk, dos("Other")},     // drive letter in lower case
      {"\\" + dos("Kursus").substr(3), kDosOk, dos("Kursus")},  // from the root, no drive
      {"Kursus\\..\\Other", kDosOk, dos("Other")},
      {".", kDosOk, dos()},
      {"..", kDosOk, dos_at(root.parent_path())},
      {"C:", kDosOk, dos()},
      {"", kDosOk, dos()},
      {"NOPE", kDosPathNotFound, dos()},
      {"Kursus\\NOPE\\Sub", kDosPathNotFound, dos()},
      {"FILE.BRK", kDosPathNotFound, dos()},
      {"K*", kDosPathNotFound, dos()},
      {"D:", kDosInvalidDrive, dos()},
      {"A:\\", kDosInvalidDrive, dos()},
      {"d:Kursus", kDosInvalidDrive, dos()},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that each starts from the root of the tree and not from where
    // the last one went.
    HostFileSystem files(root);
    EXPECT_EQ(files.change_directory(c.path), c.result) << c.path;
    EXPECT_EQ(files.current_directory(), c.then) << c.path;
  }
}

TEST_F(HostFileSystemPaths, TheRootHasNoParent) {
  HostFileSystem files(root);
  EXPECT_EQ(files.change_directory("\\"), kDosOk);
  EXPECT_EQ(files.current_directory(), "C:\\");
  // Going above the root is an error here, not a silent stay, both from the current directory and
  // in an absolute path.
  EXPECT_EQ(files.change_directory(".."), kDosPathNotFound);
  EXPECT_EQ(files.change_directory("C:\\.."), kDosPathNotFound);
  EXPECT_EQ(files.current_directory(), "C:\\");
  EXPECT_EQ(files.change_directory("/"), kDosOk);
}

// The three spellings of one name need a host file system that tells case apart; on one that does
// not, the puts would overwrite a single file.
TEST_F(HostFileSystemPaths, AnExactNameWinsOverOneDifferingInCase) {
  put("Prog.brk", "mixed\r\n");
  put("PROG.BRK", "upper\r\n");
  put("prog.brk", "lower\r\n");
  put("Only.brk", "only\r\n");
  HostFileSystem files(root);
  const auto first_line = [&](std::string_view name) {
    std::unique_ptr<TextReader> reader;
    std::string line;
    EXPECT_EQ(files.open_text_file(name, reader), kDosOk) << name;
    if (reader) reader->read_line(line, 80);
    return line;
  };
  EXPECT_EQ(first_line("PROG.BRK"), "upper");
  EXPECT_EQ(first_line("prog.brk"), "lower");
  // No spelling matches exactly, and ignoring case all three do. PROG.BRK comes before Prog.brk
  // and prog.brk by byte value, since capitals sort first.
  EXPECT_EQ(first_line("pRoG.bRk"), "upper");  // the first in listing order
  EXPECT_EQ(first_line("ONLY.BRK"), "only");
}

TEST_F(HostFileSystemPaths, DanishNamesAreUtf8OnTheHost) {
  put("Æble/søren.brk", "hej\r\n");
  HostFileSystem files(root);
  // The literal is CP865 while the directory was made with a UTF-8 name, so this needs both the
  // conversion and case matching beyond ASCII: æ has to find Æ.
  EXPECT_EQ(files.change_directory(std::string("æBLE"_cp)), kDosOk);
  EXPECT_EQ(files.current_directory(), dos("Æble"));
  std::unique_ptr<TextReader> reader;
  EXPECT_EQ(files.open_text_file("SØREN.BRK"_cp, reader), kDosOk);
  EXPECT_EQ(names(list(files, "*.BRK")), (std::vector<std::string>{std::string("søren.brk"_cp)}));

  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("ÅR.BRK"_cp, writer), kDosOk);
  writer->close();
  EXPECT_TRUE(fs::exists(root / "Æble" / "ÅR.BRK"));
}

using HostFileSystemSearch = TempTree;

TEST_F(HostFileSystemSearch, ListsSortedWithDirectoriesAndParent) {
  put("b.BRK", "");
  put("A.brk", "");
  put("c.txt", "");
  put("README", "");
  put(".hidden.brk", "");
  fs::create_directories(root / "KURSUS");
  fs::create_directories(root / "arkiv.brk");
  HostFileSystem files(root);

  const auto all = list(files, "*.*");
  // The order ignores case, which puts arkiv.brk between A.brk and b.BRK and KURSUS after c.txt.
  // "*.*" also takes names without a dot, such as README.
  EXPECT_EQ(names(all), (std::vector<std::string>{".", "..", ".hidden.brk", "A.brk", "arkiv.brk",
                                                  "b.BRK", "c.txt", "KURSUS", "README"}));
  EXPECT_EQ(all[0].attributes, dos::kDirectory);
  EXPECT_EQ(all[1].attributes, dos::kDirectory);
  // The host keeps no hidden bit: the leading dot of the name gives it.
  EXPECT_EQ(all[2].attributes, dos::kHidden | dos::kArchive);
  EXPECT_EQ(all[3].attributes, dos::kArchive);
  EXPECT_EQ(all[4].attributes, dos::kDirectory);

  EXPECT_EQ(names(list(files, "*.BRK")),
            (std::vector<std::string>{".hidden.brk", "A.brk", "arkiv.brk", "b.BRK"}));
  // Without the directory and hidden bits only plain files are found.
  EXPECT_EQ(names(list(files, "*.BRK", dos::kArchive)),
            (std::vector<std::string>{"A.brk", "b.BRK"}));
  // Without an extension in the mask only names that have none match, so "*" is narrower than
  // "*.*".
  EXPECT_EQ(names(list(files, "*")), (std::vector<std::string>{".", "..", "KURSUS", "README"}));
}

TEST_F(HostFileSystemSearch, MaskWithADirectoryPart) {
  put("Kursus/ONE.BRC", "");
  put("Kursus/two.brk", "");
  HostFileSystem files(root);
  // The directory part of the mask chooses where to look; the entries carry the bare name.
  EXPECT_EQ(names(list(files, "KURSUS\\*.BRC")), (std::vector<std::string>{"ONE.BRC"}));
  EXPECT_EQ(names(list(files, dos("Kursus") + "\\*.brk")), (std::vector<std::string>{"two.brk"}));
  EXPECT_EQ(names(list(files, "kursus/*.BR?")), (std::vector<std::string>{"ONE.BRC", "two.brk"}));
  EXPECT_EQ(files.change_directory("KURSUS"), kDosOk);
  // Now inside Kursus, so ".." in the mask leads back to the root of the tree, which holds nothing
  // but that directory.
  EXPECT_EQ(names(list(files, "..\\*.*")), (std::vector<std::string>{".", "..", "Kursus"}));
  // A drive with no backslash after it means the current directory on that drive, Kursus here, not
  // the root.
  EXPECT_EQ(names(list(files, "C:*.BRC")), (std::vector<std::string>{"ONE.BRC"}));
}

TEST_F(HostFileSystemSearch, AnExactNameIsFoundIgnoringCaseWhateverItIs) {
  put("prog.brk", "");
  fs::create_directories(root / "Kursus.BRK");
  HostFileSystem files(root);
  EXPECT_EQ(names(list(files, "PROG.BRK", kExistsMask)), (std::vector<std::string>{"prog.brk"}));
  // A directory counts as found too, so a lookup before saving sees that the name is taken.
  EXPECT_EQ(names(list(files, "KURSUS.BRK", kExistsMask)),
            (std::vector<std::string>{"Kursus.BRK"}));
}

TEST_F(HostFileSystemSearch, TheRootHasNoDotEntries) {
  HostFileSystem files("/");
  for (const auto& name : names(list(files, "*.*"))) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
}

TEST_F(HostFileSystemSearch, HostNamesThatCannotBeTypedAreLeftOut) {
  // Each name but the last holds something a typed DOS path cannot carry as part of a name:
  // characters outside the code page, a byte that is not UTF-8, a separator, a wildcard, a colon
  // or a control character.
  for (const char* name :
       {"日本.brk", "\xFF.brk", "a\\b.brk", "what?.brk", "a:b.brk", "tab\t.brk", "☺.brk", "ok.brk"})
    put(name, "");
  HostFileSystem files(root);
  EXPECT_EQ(names(list(files, "*.BRK")), (std::vector<std::string>{"ok.brk"}));
}

TEST_F(HostFileSystemSearch, SpecialFilesAreListedAsSystemButNeverOpened) {
  ASSERT_EQ(::mkfifo((root / "PIPE.BRK").c_str(), 0666), 0);
  HostFileSystem files(root);
  const auto found = list(files, "*.BRK");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].attributes & dos::kSystem, dos::kSystem);
  // Without the system bit in the search attributes the pipe is left out altogether.
  EXPECT_TRUE(list(files, "*.BRK", dos::kArchive | dos::kDirectory).empty());
  // Neither call may block on the pipe.
  std::unique_ptr<TextReader> reader;
  // A plain open of a FIFO waits for the other end, which nobody opens here, so a regression would
  // show as a hang and not as a failed check.
  EXPECT_EQ(files.open_text_file("PIPE.BRK", reader), kDosAccessDenied);
  EXPECT_EQ(reader, nullptr);
  std::unique_ptr<TextWriter> writer;
  // The lower-case name must meet the existing PIPE.BRK; taken as a new name, it would create a
  // file beside it.
  EXPECT_EQ(files.create_text_file("pipe.brk", writer), kDosAccessDenied);
  EXPECT_EQ(writer, nullptr);
}

TEST_F(HostFileSystemSearch, ReadOnlyFilesCarryTheBit) {
  put("RO.BRK", "");
  fs::permissions(root / "RO.BRK", fs::perms::owner_read | fs::perms::group_read);
  HostFileSystem files(root);
  const auto found = list(files, "RO.BRK");
  ASSERT_EQ(found.size(), 1u);
  // The read-only bit is added to the archive bit and does not replace it.
  EXPECT_EQ(found[0].attributes, dos::kReadOnly | dos::kArchive);
}

TEST_F(HostFileSystemSearch, FindNextAfterTheLastEntryKeepsSayingNoMore) {
  put("ONE.BRK", "");
  HostFileSystem files(root);
  FileSearch search;
  DirEntry entry;
  ASSERT_EQ(files.find_first("*.BRK", kListMask, search, entry), kDosOk);
  EXPECT_EQ(entry, (DirEntry{"ONE.BRK", dos::kArchive}));
  EXPECT_EQ(files.find_next(search, entry), kDosNoMoreFiles);
  EXPECT_EQ(files.find_next(search, entry), kDosNoMoreFiles);
}

using HostFileSystemErrors = TempTree;

TEST_F(HostFileSystemErrors, DosNumbersForWhatIsMissing) {
  put("PROG.BRK", "");
  fs::create_directories(root / "KURSUS");
  HostFileSystem files(root);
  struct Case {
    std::string path;
    int open, create, find;
  };
  // An unknown drive is "path not found" here, while change_directory answers "invalid drive". A
  // directory can be found but not opened or created as a file. Wildcards are refused as a file
  // name yet are what a search expects, and a malformed name merely matches nothing in a search.
  const Case cases[] = {
      {"NOPE.BRK", kDosFileNotFound, kDosOk, kDosNoMoreFiles},
      {"NODIR\\X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {"PROG.BRK\\X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {"K*\\X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {"D:\\X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {"a:X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {dos("NODIR") + "\\X.BRK", kDosPathNotFound, kDosPathNotFound, kDosPathNotFound},
      {"KURSUS", kDosAccessDenied, kDosAccessDenied, kDosOk},
      {"..", kDosAccessDenied, kDosAccessDenied, kDosOk},
      {"KURSUS\\", kDosPathNotFound, kDosPathNotFound, kDosNoMoreFiles},
      {"", kDosPathNotFound, kDosPathNotFound, kDosNoMoreFiles},
      {"*.BRK", kDosInvalidName, kDosInvalidName, kDosOk},
      {"P?OG.BRK", kDosInvalidName, kDosInvalidName, kDosOk},
      {std::string("A\x01.BRK"), kDosInvalidName, kDosInvalidName, kDosNoMoreFiles},
      {"AB:C.BRK", kDosInvalidName, kDosInvalidName, kDosNoMoreFiles},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TextReader> reader;
    EXPECT_EQ(files.open_text_file(c.path, reader), c.open) << "open " << c.path;
    // The reader is set exactly when the open succeeds, so callers may test either the result or
    // the pointer.
    EXPECT_EQ(reader != nullptr, c.open == kDosOk);
    FileSearch search;
    DirEntry entry;
    EXPECT_EQ(files.find_first(c.path, kExistsMask, search, entry), c.find) << "find " << c.path;
  }
  // Creating comes after all the opens and searches because it changes the tree: the first case
  // leaves a real NOPE.BRK behind.
  for (const auto& c : cases) {
    std::unique_ptr<TextWriter> writer;
    EXPECT_EQ(files.create_text_file(c.path, writer), c.create) << "create " << c.path;
    EXPECT_EQ(writer != nullptr, c.create == kDosOk);
  }
}

TEST_F(HostFileSystemErrors, AVanishedCurrentDirectory) {
  fs::create_directories(root / "GONE");
  HostFileSystem files(root / "GONE");
  fs::remove(root / "GONE");
  // The path is remembered, not asked of the disk, so it can still be shown after the directory is
  // gone.
  EXPECT_EQ(files.current_directory(), dos("GONE"));
  FileSearch search;
  DirEntry entry;
  EXPECT_EQ(files.find_first("*.*", kListMask, search, entry), kDosPathNotFound);
  std::unique_ptr<TextReader> reader;
  EXPECT_EQ(files.open_text_file("X.BRK", reader), kDosPathNotFound);
  std::unique_ptr<TextWriter> writer;
  EXPECT_EQ(files.create_text_file("X.BRK", writer), kDosPathNotFound);
  // Even a change to the same place checks that the directory exists.
  EXPECT_EQ(files.change_directory("."), kDosPathNotFound);
  // The way out still works.
  EXPECT_EQ(files.change_directory(".."), kDosOk);
  EXPECT_EQ(files.current_directory(), dos());
}

using HostFileSystemText = TempTree;

TEST_F(HostFileSystemText, ReadsLinesWithEveryLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // In "A\n\r\nB" the LF ends A and the CR LF pair ends an empty line; in "A\r\r\nB" the first CR
  // stands alone and the second takes the LF. A 1Ah ends the file even in mid-line, and what
  // follows is not read. The literal is split after \x1A because C and D would be read as further
  // hex digits. The last case gives its length since it contains a zero byte, which must survive.
  const Case cases[] = {
      {"AB\r\nCD\r\n", {"AB", "CD"}},
      {"AB\nCD\n", {"AB", "CD"}},
      {"AB\rCD\r", {"AB", "CD"}},
      {"AB\r\nCD", {"AB", "CD"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"A\n\r\nB", {"A", "", "B"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"AB\r\n\x1A", {"AB"}},
      {"AB\r\n\x1A\r\nCD\r\n", {"AB"}},
      {"AB\x1A"
       "CD\r\n",
       {"AB"}},
      {"\x1A", {}},
      {"  x  \r\n", {"  x  "}},
      {std::string("\x91\x9B\x86\0\t", 5) + "\r\n", {std::string("\x91\x9B\x86\0\t", 5)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_all(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
}

TEST_F(HostFileSystemText, LongLinesAreCutAndTheirRestSkipped) {
  EXPECT_EQ(read_all("ABCDEFGH\r\nXY\r\n", 5), (std::vector<std::string>{"ABCDE", "XY"}));
  // A line of exactly the limit is not cut, and its line end must still be consumed, or an empty
  // line would follow.
  EXPECT_EQ(read_all("ABCDE\r\n", 5), (std::vector<std::string>{"ABCDE"}));
  // A line far longer than any buffer, its CR and LF on either side of a buffer's end.
  for (const std::size_t length : {4095u, 4094u, 10000u}) {
    // With 4095 characters the CR is byte 4096 and the LF byte 4097, on either side of a 4096-byte
    // boundary; with 4094 the pair ends exactly at it.
    const std::string big(length, 'x');
    EXPECT_EQ(read_all(big + "\r\nNEXT\r\n", 80),
              (std::vector<std::string>{std::string(80, 'x'), "NEXT"}))
        << length;
  }
}

TEST_F(HostFileSystemText, AtEndIsTrueAtOnceForAnEmptyFileAndReadsThereGiveNothing) {
  put("E.BRK", "");
  HostFileSystem files(root);
  std::unique_ptr<TextReader> reader;
  ASSERT_EQ(files.open_text_file("E.BRK", reader), kDosOk);
  EXPECT_TRUE(reader->at_end());
  std::string line = "old";
  // Reading at the end is no error: it succeeds and empties the caller's string, so the old
  // content cannot pass for a line.
  EXPECT_EQ(reader->read_line(line, 80), kDosOk);
  EXPECT_EQ(line, "");
  EXPECT_EQ(reader->close(), kDosOk);
  // After close the reader object still exists but refuses both reading and a second close.
  EXPECT_EQ(reader->read_line(line, 80), kDosInvalidHandle);
  EXPECT_EQ(reader->close(), kDosInvalidHandle);
}

TEST_F(HostFileSystemText, WritesLinesWithCrLf) {
  HostFileSystem files(root);
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("OUT.BRK", writer), kDosOk);
  EXPECT_EQ(writer->write_line("HENT 5"), kDosOk);
  EXPECT_EQ(writer->write_line(""), kDosOk);
  EXPECT_EQ(writer->write_line(std::string(22, ' ')), kDosOk);
  EXPECT_EQ(writer->write_line("\x91\x9B\x86"), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  // Trailing blanks stay, an empty line is a bare CR LF, and bytes above 7Fh go out as they are:
  // file contents stay in CP865, unlike file names.
  EXPECT_EQ(bytes_of("OUT.BRK"), "HENT 5\r\n\r\n" + std::string(22, ' ') + "\r\n\x91\x9B\x86\r\n");
  EXPECT_EQ(writer->write_line("late"), kDosInvalidHandle);
  EXPECT_EQ(writer->close(), kDosInvalidHandle);
}

TEST_F(HostFileSystemText, CreatingEmptiesTheFileThatDiffersOnlyInCase) {
  put("Kursus/prog.brk", "an old program that is longer\r\n");
  HostFileSystem files(root);
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("KURSUS\\PROG.BRK", writer), kDosOk);
  EXPECT_EQ(writer->write_line("NEW"), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  // Nothing of the longer old text may remain behind the new line.
  EXPECT_EQ(bytes_of("Kursus/prog.brk"), "NEW\r\n");
  // The file keeps the spelling it had on disk, and no second file appears under the typed one.
  EXPECT_EQ(names(list(files, "KURSUS\\*.*")), (std::vector<std::string>{".", "..", "prog.brk"}));
  // A new name is created as typed.
  ASSERT_EQ(files.create_text_file("kursus/NEW.BRK", writer), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  EXPECT_TRUE(fs::exists(root / "Kursus" / "NEW.BRK"));
}

TEST_F(HostFileSystemText, WhatIsWrittenReadsBack) {
  HostFileSystem files(root);
  constexpr std::string_view kDanish = "; ÆØÅ æøå"_cp;
  const std::vector<std::string> lines = {"START: HENT X         ", std::string(22, ' '),
                                          std::string(kDanish)};
  std::unique_ptr<TextWriter> writer;
  ASSERT_EQ(files.create_text_file("RT.BRK", writer), kDosOk);
  for (const auto& line : lines) EXPECT_EQ(writer->write_line(line), kDosOk);
  EXPECT_EQ(writer->close(), kDosOk);
  std::unique_ptr<TextReader> reader;
  ASSERT_EQ(files.open_text_file("rt.brk", reader), kDosOk);
  std::vector<std::string> back;
  std::string line;
  while (!reader->at_end() && reader->read_line(line, 80) == kDosOk) back.push_back(line);
  EXPECT_EQ(back, lines);
}

TEST_F(HostFileSystemText, AReadErrorIsReportedOnceAndEndsTheFile) {
  // Reading a process's own memory from offset 0 fails with an I/O error: address 0 is unmapped.
  HostFileSystem files(root);
  std::unique_ptr<TextReader> reader;
  if (files.open_text_file("/proc/self/mem", reader) != kDosOk) GTEST_SKIP() << "no /proc";
  // Looking for the end must not mistake the coming failure for an empty file, or the error would
  // never reach the caller.
  EXPECT_FALSE(reader->at_end());
  std::string line;
  EXPECT_EQ(reader->read_line(line, 80), kDosReadFault);
  EXPECT_TRUE(reader->at_end());
  // The error is not repeated: from here the reader behaves as at the end of a file, so a loop on
  // at_end stops.
  EXPECT_EQ(reader->read_line(line, 80), kDosOk);
  EXPECT_EQ(reader->close(), kDosOk);
}


TEST_F(HostFileSystemText, DevicesAreNotFiles) {
  HostFileSystem files(root);
  std::unique_ptr<TextWriter> writer;
  // The refusal has to come from the create itself; /dev/full accepts being opened and fails only
  // when written to.
  EXPECT_EQ(files.create_text_file("C:\\dev\\full", writer), kDosAccessDenied);
  std::unique_ptr<TextReader> reader;
  // /dev/zero has no end and no line ends, so a reader let loose on it would not come back.
  EXPECT_EQ(files.open_text_file("/dev/zero", reader), kDosAccessDenied);
}

}  // namespace
}  // namespace breko
