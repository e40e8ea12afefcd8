// Pages and the selection of the file list, without drawing: 11 rows of 3 names, 33 names a
// page. Rows and columns count from 1 within the page.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/key_codes.h"

namespace breko {

inline constexpr int kListRows = 11;
inline constexpr int kListColumns = 3;
inline constexpr int kPageSize = kListRows * kListColumns;

// The page shown: the index of its first entry and where its last entry stands.
struct ListPage {
  int first = 0;
  int page_last = 0;  // offset of the page's last entry, 0..32
  int last_row = 1;   // 1..11
  int last_col = 1;   // 1..3
  bool operator==(const ListPage&) const = default;
};

// The page starting at entry `first` of a list whose last index is `list_last` (>= first).
ListPage page_at(int first, int list_last);
bool has_next_page(const ListPage& page, int list_last);
// Move a page on or back; false, and no change, when there is none that way.
bool turn_to_next_page(ListPage& page, int list_last);
bool turn_to_previous_page(ListPage& page, int list_last);

// The text the bottom border carries from column 31 for the page shown; empty when the list
// has only one page. Each text overwrites the one before.
std::string_view page_indicator(const ListPage& page, int list_last);

struct ListSelection {
  int row = 1;
  int col = 1;
  bool operator==(const ListSelection&) const = default;
};
int entry_index(const ListPage& page, ListSelection selection);

// The keys of the list, by the code they arrive as: an extended key's scan code, so that the
// plain keys H, I, K, M, P and Q act like them.
namespace list_key {
inline constexpr std::uint8_t kUp = scan::kUp, kPreviousPage = scan::kPgUp, kLeft = scan::kLeft,
                              kRight = scan::kRight, kDown = scan::kDown, kNextPage = scan::kPgDn,
                              kEnter = key::kEnter, kEsc = key::kEsc;
}

// What one key did to a list.
enum class ListStep {
  kStay,      // nothing to draw again but the selection
  kNewPage,   // another page is shown: draw it and its indicator
  kRefused,   // not a key of this list: beep
  kChosen,    // Enter
  kCancelled  // ESC
};

// The list the pupil chooses from: moves the selection or the page for one key. After a new
// page the selection stands where it may on that page. `was` is the selection to draw back in
// the plain colours: the one before the key, or the new one when the page changed under it.
struct SelectingList {
  ListPage page;
  ListSelection selection;
  ListSelection was;
};
SelectingList start_selecting(int list_last);
ListStep select_key(SelectingList& list, std::uint8_t key, int list_last);

// The list that is only shown: paging, Enter and ESC; every other key is refused.
ListStep view_key(ListPage& page, std::uint8_t key, int list_last);

}  // namespace breko
