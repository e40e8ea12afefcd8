/*
 * Keeps a page and a selection over a list known only by its last index. Page positions are all
 * derived from the first entry's index, and the key functions change them in place and return what
 * the caller must draw or do. Selecting handles movement itself and leaves the remaining keys to
 * viewing, so both kinds of list page alike.
 */
#include "core/list_paging.h"

#include <algorithm>

#include "platform/cp865.h"

namespace breko {

using namespace breko::literals;

// With first 33 and list_last 40 the last offset is 7, which stands in row 3, column 2.
ListPage page_at(int first, int list_last) {
  ListPage page;
  page.first = first;
  page.page_last = std::min(list_last - first, kPageSize - 1);
  page.last_row = page.page_last / kListColumns + 1;
  page.last_col = page.page_last % kListColumns + 1;
  return page;
}

bool has_next_page(const ListPage& page, int list_last) {
  // Compares the page's last slot with the list's last index: from entry 0, a list_last of 32 has
  // no next page, 33 has one.
  return page.first + kPageSize - 1 < list_last;
}

bool turn_to_next_page(ListPage& page, int list_last) {
  if (!has_next_page(page, list_last)) return false;
  page = page_at(page.first + kPageSize, list_last);
  return true;
}

bool turn_to_previous_page(ListPage& page, int list_last) {
  if (page.first == 0) return false;
  // Cannot go below 0 while pages start at multiples of 33, as they do when paging begins at entry
  // 0.
  page = page_at(page.first - kPageSize, list_last);
  return true;
}

std::string_view page_indicator(const ListPage& page, int list_last) {
  const bool after = has_next_page(page, list_last);
  const bool before = page.first > 0;
  // The three texts are equally long, 11 characters, so each fully covers another.
  if (after && before) return "──── A3/A4 "_cp;
  if (after) return "─────── A4 "_cp;
  if (before) return "─────── A3 "_cp;
  return {};
}

// On the page starting at 33, row 2, column 3 is entry 33 + 3 + 2 = 38.
int entry_index(const ListPage& page, ListSelection selection) {
  return page.first + (selection.row - 1) * kListColumns + (selection.col - 1);
}

SelectingList start_selecting(int list_last) {
  return {page_at(0, list_last), {}, {}};
}

ListStep select_key(SelectingList& list, std::uint8_t key, int list_last) {
  ListPage& page = list.page;
  ListSelection& s = list.selection;
  list.was = s;
  switch (key) {
    case list_key::kLeft:
      if (s.col > 1) {
        --s.col;
      } else if (s.row > 1) {
        // Only the last row can be short, so the row above has an entry in column 3.
        --s.row;
        s.col = kListColumns;
      }
      return ListStep::kStay;
    case list_key::kRight:
      if (s.row == page.last_row) {
        if (s.col < page.last_col) ++s.col;
      } else if (s.col < kListColumns) {
        ++s.col;
      } else {
        ++s.row;
        s.col = 1;
      }
      return ListStep::kStay;
    case list_key::kUp:
      if (s.row > 1) --s.row;
      return ListStep::kStay;
    case list_key::kDown:
      // Into the last row only in a column that has an entry there.
      if (s.row < page.last_row - 1 || (s.row == page.last_row - 1 && s.col <= page.last_col))
        ++s.row;
      return ListStep::kStay;
    case list_key::kNextPage: {
      const bool turned = turn_to_next_page(page, list_last);
      // The new page may be shorter: from row 5, a page ending at row 3, column 2 moves the
      // selection there. Without this, entry_index could pass the end of the list.
      if (s.row > page.last_row) {
        s = {page.last_row, page.last_col};
      } else if (s.row == page.last_row && s.col > page.last_col) {
        s.col = page.last_col;
      }
      list.was = s;
      return turned ? ListStep::kNewPage : ListStep::kStay;
    }
    default:
      // PgUp (the page before is always full, so the selection keeps its place), Enter, ESC
      // and the refused keys are those of a list that is only viewed.
      return view_key(page, key, list_last);
  }
}

ListStep view_key(ListPage& page, std::uint8_t key, int list_last) {
  switch (key) {
    case list_key::kNextPage:
      return turn_to_next_page(page, list_last) ? ListStep::kNewPage : ListStep::kStay;
    case list_key::kPreviousPage:
      return turn_to_previous_page(page, list_last) ? ListStep::kNewPage : ListStep::kStay;
    case list_key::kEnter:
      return ListStep::kChosen;
    case list_key::kEsc:
      return ListStep::kCancelled;
    default:
      return ListStep::kRefused;
  }
}

}  // namespace breko
