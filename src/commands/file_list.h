// The file list: the entries of a directory that match a mask, collected in the order the file
// system gives them and shown in the list box (Load chooses from it, Dir only shows it).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screen/program.h"

namespace breko {

inline constexpr std::string_view kParentEntry = "..\\";
// Stands after the names collected when more matched than the list holds.
inline constexpr std::string_view kMoreEntry = ">>>>>>";

// Entries are names as the file system reports them, a directory's with "\" after it, the
// parent entry and the marker. Names are kept whole, so that each one opens what it names.
struct FileList {
  static constexpr int kMostNames = 126;
  std::array<std::string, kMostNames + 3> entries{};
  int last = -1;  // index of the last entry; -1 when the list is empty
};

// Fills the list with the files and directories matching `mask` (never "." or ".."), then
// with "..\" when `with_parent` and the current directory is not a root, then with the marker
// when the names ran over.
void collect_file_list(Program& p, FileList& list, std::string_view mask, bool with_parent);

// To be called right after open_list_dialog with a list that is not empty. The index of the
// entry chosen with Enter, or -1 after ESC.
int select_from_file_list(Program& p, const FileList& list);
// Shows the list until Enter or ESC.
void view_file_list(Program& p, const FileList& list);

}  // namespace breko
