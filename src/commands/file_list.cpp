#include "commands/file_list.h"

#include "core/list_paging.h"
#include "screen/screen.h"
#include "platform/dos_path.h"
#include "platform/key_codes.h"

namespace breko {

namespace {

// Files and directories of every kind, but no volume label.
constexpr std::uint8_t kListAttributes =
    dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kDirectory | dos::kArchive;

// The list box, as the window that list drawing works in; positions below are absolute.
constexpr int kBoxLeft = 1, kBoxTop = 7, kBoxRight = 44, kBoxBottom = 21;
// Names right-aligned in fields of 12 columns, 13 columns apart, from column 4 of row 9.
constexpr int kFieldWidth = 12, kFieldStep = 13, kFirstColumn = 4, kFirstRow = 9;
// The name area: its clearing leaves the frame alone.
constexpr int kAreaRight = kFirstColumn + (kListColumns - 1) * kFieldStep + kFieldWidth - 1;
constexpr int kAreaBottom = kFirstRow + kListRows - 1;
constexpr int kIndicatorColumn = 31;
// An 8.3 name with "\" after it: the longest a name written whole may be and stay clear of
// its neighbours and the frame.
constexpr std::size_t kLongestShown = kFieldWidth + 1;

// Host names can be longer than any DOS name. Such a name is shown by its start and a "~"
// (a directory keeps its "\") in its field's width; the entry itself stays whole.
std::string shown_entry(std::string_view entry) {
  if (entry.size() > kLongestShown) {
    const bool directory = entry.back() == '\\';
    const std::size_t kept = kFieldWidth - (directory ? 2 : 1);
    return std::string(entry.substr(0, kept)) + (directory ? "~\\" : "~");
  }
  const std::size_t pad = entry.size() < kFieldWidth ? kFieldWidth - entry.size() : 0;
  return std::string(pad, ' ') + std::string(entry);
}

void draw_entry(Program& p, const FileList& list, const ListPage& page, int offset,
                ColourPair colours) {
  const int col = kFirstColumn + kFieldStep * (offset % kListColumns);
  const int row = kFirstRow + offset / kListColumns;
  set_colours(p, colours);
  write_at(p, col - kBoxLeft + 1, row - kBoxTop + 1,
           shown_entry(list.entries[static_cast<std::size_t>(page.first + offset)]));
}

void draw_page(Program& p, const FileList& list, const ListPage& page) {
  Console& c = p.console;
  c.console_window(kFirstColumn, kFirstRow, kAreaRight, kAreaBottom);
  set_colours(p, p.colours.ListColours);
  c.console_clear();
  c.console_window(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  for (int k = 0; k <= page.page_last; ++k) draw_entry(p, list, page, k, p.colours.ListColours);
}

void draw_indicator(Program& p, const ListPage& page, int list_last) {
  const std::string_view text = page_indicator(page, list_last);
  if (text.empty()) return;
  set_colours(p, p.colours.ListColours);
  write_at(p, kIndicatorColumn - kBoxLeft + 1, kBoxBottom - kBoxTop + 1, text);
}

// An extended key counts as its scan code.
std::uint8_t read_list_key(Program& p) {
  p.LastKey = p.console.console_read_key();
  if (p.LastKey == key::kExtended) p.LastKey = p.console.console_read_key();
  return p.LastKey;
}

}  // namespace

void collect_file_list(Program& p, FileList& list, std::string_view mask, bool with_parent) {
  list.last = -1;
  FileSearch search;
  DirEntry entry;
  bool found = p.files.find_first(mask, kListAttributes, search, entry) == kDosOk;
  while (found && list.last < FileList::kMostNames - 1) {
    if (entry.name != "." && entry.name != "..") {
      const bool directory = (entry.attributes & dos::kDirectory) != 0;
      list.entries[static_cast<std::size_t>(++list.last)] = entry.name + (directory ? "\\" : "");
    }
    found = p.files.find_next(search, entry) == kDosOk;
  }
  // Longer than "C:\": below a root, where a parent exists.
  if (with_parent && p.CurrentDirectory.size() > 3)
    list.entries[static_cast<std::size_t>(++list.last)] = kParentEntry;
  if (found) list.entries[static_cast<std::size_t>(++list.last)] = kMoreEntry;
}

int select_from_file_list(Program& p, const FileList& list) {
  set_base_colours(p, p.colours.ListColours);
  SelectingList s = start_selecting(list.last);
  draw_indicator(p, s.page, list.last);
  draw_page(p, list, s.page);
  draw_entry(p, list, s.page, 0, p.colours.SelectColours);
  restore_colours(p);
  ListStep step;
  do {
    step = select_key(s, read_list_key(p), list.last);
    if (step == ListStep::kNewPage) {
      draw_page(p, list, s.page);
      draw_indicator(p, s.page, list.last);
    } else if (step == ListStep::kRefused) {
      beep(p);
    }
    draw_entry(p, list, s.page, entry_index(s.page, s.was) - s.page.first, p.colours.ListColours);
    draw_entry(p, list, s.page, entry_index(s.page, s.selection) - s.page.first,
               p.colours.SelectColours);
    restore_colours(p);
  } while (step != ListStep::kChosen && step != ListStep::kCancelled);
  restore_colours(p);
  return step == ListStep::kCancelled ? -1 : entry_index(s.page, s.selection);
}

void view_file_list(Program& p, const FileList& list) {
  set_base_colours(p, p.colours.ListColours);
  ListPage page = page_at(0, list.last);
  draw_indicator(p, page, list.last);
  draw_page(p, list, page);
  ListStep step;
  do {
    step = view_key(page, read_list_key(p), list.last);
    if (step == ListStep::kNewPage) {
      draw_page(p, list, page);
      draw_indicator(p, page, list.last);
    } else if (step == ListStep::kRefused) {
      beep(p);
    }
  } while (step != ListStep::kChosen && step != ListStep::kCancelled);
  restore_colours(p);
}

}  // namespace breko
