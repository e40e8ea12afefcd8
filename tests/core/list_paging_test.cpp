/*
 * Checks how a list is cut into pages of 33 entries, three to a row, and how keys move through it.
 * page_at and the two page turners work out the page alone; select_key also moves a highlighted
 * entry and view_key serves lists without one. Both answer with a ListStep that tells the caller
 * what the key led to. The list is given by the index of its last entry, so 40 means 41 entries,
 * while selections are row and column counted from 1.
 */
#include "core/list_paging.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp865.h"

namespace breko {
namespace {

using namespace breko::literals;
namespace k = list_key;

TEST(ListPaging, PagesOf33AndTheirIndicators) {
  struct Case {
    int list_last;
    int first;
    ListPage page;
    std::string indicator;
  };
  // A page is its first entry, the offset of its last entry, the number of rows and the entries in
  // the last row. With last index 70, the page from 66 holds 66..70: offset 4, two rows, two
  // entries in the second. The indicator names A4 when a page follows, A3 when one precedes, and
  // both in the middle.
  const Case cases[] = {
      {0, 0, {0, 0, 1, 1}, ""},
      {32, 0, {0, 32, 11, 3}, ""},  // exactly one full page: no indicator
      {33, 0, {0, 32, 11, 3}, std::string("─────── A4 "_cp)},
      {33, 33, {33, 0, 1, 1}, std::string("─────── A3 "_cp)},
      {70, 33, {33, 32, 11, 3}, std::string("──── A3/A4 "_cp)},
      {70, 66, {66, 4, 2, 2}, std::string("─────── A3 "_cp)},
  };
  for (const auto& c : cases) {
    const ListPage page = page_at(c.first, c.list_last);
    EXPECT_EQ(page, c.page) << c.list_last << " from " << c.first;
    EXPECT_EQ(page_indicator(page, c.list_last), c.indicator) << c.list_last << " from " << c.first;
  }
}

TEST(ListPaging, NoPageBeyondEitherEnd) {
  ListPage page = page_at(0, 40);
  // A refused turn must leave the page as it was, which the comparison after each false checks.
  EXPECT_FALSE(turn_to_previous_page(page, 40));
  EXPECT_EQ(page, page_at(0, 40));
  EXPECT_TRUE(turn_to_next_page(page, 40));
  EXPECT_EQ(page, page_at(33, 40));
  EXPECT_FALSE(turn_to_next_page(page, 40));
  EXPECT_EQ(page, page_at(33, 40));
  EXPECT_TRUE(turn_to_previous_page(page, 40));
  EXPECT_EQ(page, page_at(0, 40));
}

// Moves through a list from the first entry with `keys`; the selection after them.
ListSelection after(int list_last, std::initializer_list<std::uint8_t> keys,
                    ListStep* last_step = nullptr) {
  SelectingList list = start_selecting(list_last);
  ListStep step = ListStep::kStay;
  // Keys are fed on even after Enter or Esc, and only the last answer is kept, so a key whose
  // answer matters has to come last.
  for (const std::uint8_t key : keys) step = select_key(list, key, list_last);
  if (last_step) *last_step = step;
  return list.selection;
}

TEST(ListSelectionKeys, MoveWithinTheEntriesOfAShortPage) {
  // Seven entries: rows 1 and 2 are full, row 3 has one entry in column 1.
  constexpr int last = 6;
  struct Case {
    const char* what;
    std::initializer_list<std::uint8_t> keys;
    ListSelection expected;
  };
  // Down into an empty place is ignored, not moved to the nearest entry: from {2, 2} there is
  // nothing below, as row 3 has column 1 only. The letters P, M, K and H share their codes with
  // Down, Right, Left and Up, so that case goes {2, 1}, {2, 2}, {2, 1}, {1, 1}.
  const Case cases[] = {
      {"Left and Up stop at the first entry", {k::kLeft, k::kUp}, {1, 1}},
      {"Right wraps to the next row", {k::kRight, k::kRight, k::kRight}, {2, 1}},
      {"Left wraps to the row above", {k::kDown, k::kLeft}, {1, 3}},
      {"Right stops at the last entry", {k::kDown, k::kDown, k::kRight, k::kRight}, {3, 1}},
      {"Down reaches the last row where it has an entry", {k::kDown, k::kDown, k::kDown}, {3, 1}},
      {"Down stays out of an empty place", {k::kRight, k::kDown, k::kDown}, {2, 2}},
      {"Right along row 2 to the last entry", {k::kDown, k::kRight, k::kRight, k::kRight}, {3, 1}},
      {"plain letters act as the keys with their codes", {'P', 'M', 'K', 'H'}, {1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(after(last, c.keys), c.expected) << c.what;
}

TEST(ListSelectionKeys, PagingKeepsTheSelectionOnAnEntry) {
  // 40 entries: the second page holds 7, its last row one.
  constexpr int last = 39;
  // The row is cut to the new page's last row first: {4, 1} becomes {3, 1}. {2, 3} exists there
  // and stays, while {3, 3} is brought back to the single entry in row 3.
  EXPECT_EQ(after(last, {k::kDown, k::kDown, k::kDown, k::kNextPage}), (ListSelection{3, 1}));
  EXPECT_EQ(after(last, {k::kDown, k::kRight, k::kRight, k::kNextPage}), (ListSelection{2, 3}));
  EXPECT_EQ(after(last, {k::kDown, k::kDown, k::kRight, k::kRight, k::kNextPage}),
            (ListSelection{3, 1}));
  // Back on the full first page the selection keeps its place.
  EXPECT_EQ(after(last, {k::kRight, k::kNextPage, k::kPreviousPage}), (ListSelection{1, 2}));

  SelectingList list = start_selecting(last);
  EXPECT_EQ(select_key(list, k::kPreviousPage, last), ListStep::kStay);  // no beep either
  EXPECT_EQ(select_key(list, k::kNextPage, last), ListStep::kNewPage);
  EXPECT_EQ(list.page.first, 33);
  // Row 1, column 1 is the page's first entry, so the index equals page.first.
  EXPECT_EQ(entry_index(list.page, list.selection), 33);
  EXPECT_EQ(list.was, list.selection);  // the old page's highlight went with the old page
  EXPECT_EQ(select_key(list, k::kNextPage, last), ListStep::kStay);
}

TEST(ListSelectionKeys, EnterChoosesEscCancelsOthersAreRefused) {
  ListStep step;
  EXPECT_EQ(after(10, {k::kRight, k::kEnter}, &step), (ListSelection{1, 2}));
  EXPECT_EQ(step, ListStep::kChosen);
  after(10, {k::kEsc}, &step);
  EXPECT_EQ(step, ListStep::kCancelled);
  // The casts give the braced list one element type, without which the loop could not deduce it
  // from a char and two ints.
  for (const std::uint8_t key : {std::uint8_t{'a'}, std::uint8_t{0x47}, std::uint8_t{9}}) {
    after(10, {key}, &step);
    // int{key} prints the code as a number; a uint8_t would come out as a character.
    EXPECT_EQ(step, ListStep::kRefused) << int{key};
  }
}

TEST(ListViewKeys, OnlyPagingEnterAndEscAreTaken) {
  // One page is carried through the calls, so their order matters: the first kNextPage turns to
  // the page from 33, and the second finds no more.
  ListPage page = page_at(0, 40);
  EXPECT_EQ(view_key(page, k::kDown, 40), ListStep::kRefused);
  EXPECT_EQ(view_key(page, k::kRight, 40), ListStep::kRefused);
  EXPECT_EQ(view_key(page, k::kPreviousPage, 40), ListStep::kStay);
  EXPECT_EQ(view_key(page, k::kNextPage, 40), ListStep::kNewPage);
  EXPECT_EQ(view_key(page, k::kNextPage, 40), ListStep::kStay);
  EXPECT_EQ(view_key(page, k::kEnter, 40), ListStep::kChosen);
  EXPECT_EQ(view_key(page, k::kEsc, 40), ListStep::kCancelled);
}

}  // namespace
}  // namespace breko
