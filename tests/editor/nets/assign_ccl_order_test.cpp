// The renumbering's sweep order: the eight directions over four parts in
// four cells, the order inside one cell, cells as large as the int32 range,
// the comb sort against a plain sort, and the prefixes of assigns.
#include "editor/nets/assign_ccl_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Coordinates here are in units of 1/100000 mm, so the 10 mm cell of the first test is 1000000
// units.
constexpr int32_t kMm = 100000;

// The point (x, y) is the lower left corner of the pin box, which is 1 mm square by default. The
// zeroed item and the copy of one byte less than the field keep the name terminated.
CclItem Item(const char* name, int32_t x, int32_t y, int32_t w = kMm, int32_t h = kMm) {
  CclItem it{};
  it.pins = {x, y, x + w, y + h};
  std::strncpy(it.assign, name, sizeof it.assign - 1);
  return it;
}

// Returns the names in sorted order, joined by blanks. The sort gets the items and the direction
// but not the grid, so each item's column and row must be filled in first. The list is taken by
// value, which lets a caller sort the same input again for another direction.
std::string Order(std::vector<CclItem> items, const CclBox& board, int64_t cell, int direction) {
  const CclGrid g = CclGridMake(board, cell, cell, direction);
  for (CclItem& it : items) CclCellOf(g, it.pins, direction, &it.column, &it.row);
  CclCombSort(items.data(), items.size(), direction);
  std::string out;
  for (const CclItem& it : items) out += std::string(out.empty() ? "" : " ") + it.assign;
  return out;
}

// The input order BR TL BL TR equals none of the eight expected orders, so a sort that moved
// nothing would fail in each direction.
TEST(AssignCclOrder, EachDirectionSweepsFourCornerPartsFromItsCorner) {
  // Top left, top right, bottom left, bottom right, each in a 10 mm cell of
  // a 20 x 20 mm board.
  const std::vector<CclItem> items = {Item("BR", 15 * kMm, 2 * kMm), Item("TL", 2 * kMm, 15 * kMm),
                                      Item("BL", 2 * kMm, 2 * kMm), Item("TR", 15 * kMm, 15 * kMm)};
  const CclBox board{0, 0, 20 * kMm, 20 * kMm};
  // Directions count from 1, hence want[d - 1]. Directions 1 to 4 finish a row of cells before the
  // next row, 5 to 8 finish a column first.
  const char* want[kCclDirections] = {"TL TR BL BR", "TR TL BR BL", "BL BR TL TR", "BR BL TR TL",
                                      "TL BL TR BR", "BL TL BR TR", "TR BR TL BL", "BR TR BL TL"};
  for (int d = 1; d <= kCclDirections; ++d) EXPECT_EQ(Order(items, board, 10 * kMm, d), want[d - 1]) << d;
}

TEST(AssignCclOrder, ACellLargerThanTheBoardLeavesTheWithinCellRule) {
  const CclBox board{0, 0, 20 * kMm, 20 * kMm};
  const CclGrid g = CclGridMake(board, 50 * kMm, 50 * kMm, 1);
  EXPECT_EQ(g.columns, 1);
  EXPECT_EQ(g.rows, 1);
  // Same cell: direction 1 takes higher maximum y first, then smaller minimum
  // x; direction 6 smaller minimum x first, then smaller minimum y.
  const std::vector<CclItem> items = {Item("low", 1 * kMm, 1 * kMm), Item("highRight", 9 * kMm, 9 * kMm),
                                      Item("highLeft", 3 * kMm, 9 * kMm)};
  // Both high parts reach y = 10 mm, so minimum x decides between them: 3 mm before 9 mm. The low
  // part only reaches 2 mm and comes last.
  EXPECT_EQ(Order(items, board, 50 * kMm, 1), "highLeft highRight low");
  EXPECT_EQ(Order(items, board, 50 * kMm, 6), "low highLeft highRight");
  // Direction 2 in one row: larger maximum x first.
  EXPECT_EQ(Order(items, board, 50 * kMm, 2), "highRight highLeft low");
}

// The board is 4294967275 units wide, more than an int32 holds. That is 19 units short of two
// cells of INT32_MAX, so rounding up gives 2 columns and 2 rows.
TEST(AssignCclOrder, CellsAsLargeAsTheInt32RangeOverAWideBoardDoNotOverflow) {
  const CclBox board{INT32_MIN + 10, INT32_MIN + 10, INT32_MAX - 10, INT32_MAX - 10};
  for (int d = 1; d <= kCclDirections; ++d) {
    const CclGrid g = CclGridMake(board, INT32_MAX, INT32_MAX, d);
    EXPECT_EQ(g.columns, 2) << d;
    EXPECT_EQ(g.rows, 2) << d;
    // Starting at -1 makes the lower bounds fail if CclCellOf leaves a result unwritten.
    int64_t col = -1, row = -1;
    CclCellOf(g, CclBox{INT32_MAX - 20, INT32_MAX - 20, INT32_MAX - 10, INT32_MAX - 10}, d, &col, &row);
    EXPECT_GE(col, 0);
    EXPECT_LE(col, 1);
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 1);
  }
}

TEST(AssignCclOrder, TheCombSortOrdersLikeAPlainSortForEveryDirection) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> at(0, 100 * kMm);
  for (int d = 1; d <= kCclDirections; ++d) {
    for (size_t n : {size_t(2), size_t(9), size_t(12), size_t(37), size_t(300)}) {
      std::vector<CclItem> items;
      // Corners go up to 100 mm and the boxes are 1 mm wide, so the 101 mm board below holds them
      // all. Cells of 7 mm make 15 x 15 = 225 cells, so with 300 parts some must share a cell and
      // the rule within a cell is exercised too.
      for (size_t i = 0; i < n; ++i) items.push_back(Item("", at(rng), at(rng)));
      const CclGrid g = CclGridMake({0, 0, 101 * kMm, 101 * kMm}, 7 * kMm, 7 * kMm, d);
      for (CclItem& it : items) CclCellOf(g, it.pins, d, &it.column, &it.row);
      std::vector<CclItem> want = items;
      // The arguments are swapped on purpose: a goes before b when b belongs after a, which is the
      // strict order std::sort expects.
      std::sort(want.begin(), want.end(), [d](const CclItem& a, const CclItem& b) { return CclAfter(b, a, d); });
      CclCombSort(items.data(), items.size(), d);
      // Items are compared by rank, not by identity: std::sort may leave equal items in either
      // order, so it is enough that neither item belongs after the other.
      for (size_t i = 0; i < n; ++i)
        ASSERT_TRUE(!CclAfter(items[i], want[i], d) && !CclAfter(want[i], items[i], d)) << d << " " << n << " " << i;
    }
  }
}

TEST(AssignCclOrder, PrefixesAreTheLettersBeforeTheFirstDigitOrBlank) {
  EXPECT_EQ(CclPrefixOf("R12"), "R");
  EXPECT_EQ(CclPrefixOf("IC 3"), "IC");
  EXPECT_EQ(CclPrefixOf("R1A2"), "R");
  EXPECT_EQ(CclPrefixOf("12"), "");
  EXPECT_EQ(CclPrefixOf(""), "");
  CclPrefixEntry table[3] = {};
  std::strcpy(table[0].prefix, "C");
  std::strcpy(table[1].prefix, "R");
  std::strcpy(table[2].prefix, "RES");
  table[0].selected = table[1].selected = 1;
  struct Case {
    const char* assign;
    int want;
  } cases[] = {{"R5", 1}, {"RES12", -1}, {"C1", 0}, {"r5", -1}, {"", -1}, {"5", -1}, {"R", 1}, {"R 7", 1}};
  // RES12 gives -1 while RES is switched off, although R is selected and RES begins with it: the
  // whole prefix must match. The case of r5 shows that letter case counts.
  for (const Case& c : cases) EXPECT_EQ(CclPrefixIndex(c.assign, table, 3), c.want) << c.assign;
  table[2].selected = 1;
  EXPECT_EQ(CclPrefixIndex("RES12", table, 3), 2);
}

}  // namespace
