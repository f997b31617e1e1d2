/*
 * Runs the shared edit-copy and lookup code on a toy table small enough to check by hand, then the
 * list of table pages it searches. A page is created and added to the context's list; opening
 * finds it by code and packs its used rows, sorted by number, into a copy kept in the context.
 * Updating writes that copy back to the page, and closing empties the context's slot.
 */
#include "core/tables/table_pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/table_page_list.h"
#include "tests/core/db/store/memory_store.h"

namespace {

using TablePattern = tolva::test::MemoryStore;

// A small table: i32 row count at 0, a preset at 4, rows of 12 bytes from 8
// (i32 number, i32 value, i32 extra). The copy's head is count and preset.
constexpr uint32_t kToyCode = 0x2050;
constexpr uint32_t kToyRows = 8;
constexpr uint32_t kToyRowBytes = 12;

// Three 32-bit fields without padding give the 12 bytes of kToyRowBytes. Number 0 marks an unused
// row.
struct ToyRow {
  int32_t number, value, extra;
};

// The callbacks read the count from page or copy and carry the 8-byte head, count and preset
// together, in either direction.
const TblEditCopyLayout kToyLayout{
    kDdmCopyHole,
    kToyCode,
    kToyRows,
    kToyRowBytes,
    4,
    8,
    [](const void* page) { return *static_cast<const int32_t*>(page); },
    [](void* copy, const void* page) { std::memcpy(copy, page, 8); },
    [](const void* copy) { return *static_cast<const int32_t*>(copy); },
    [](void* page, const void* copy) { std::memcpy(page, copy, 8); },
};

struct Toy : TablePattern {
  // Null until Make runs, so Head and Row need Make first. A second Make points this at the new
  // page while the earlier one stays in the list.
  void* page = nullptr;
  // A page of 'rowsHeld' rows (row 0 included) whose count is 'count'.
  void Make(int32_t count, int32_t rowsHeld, const std::vector<int32_t>& numbers) {
    page = DAM_CreatePage(dam(), 0, kToyCode, kToyRows + kToyRowBytes * rowsHeld);
    // Lookup by code goes through the list, so a page that was not added would not be found.
    DDM_TablePageList_Add(ctx, page);
    Head()[0] = count;
    Head()[1] = 42;
    // The value is ten times the number, so a row whose fields were separated while sorting or
    // packing shows up.
    for (size_t i = 0; i < numbers.size(); ++i) Row(static_cast<int>(i)) = {numbers[i], numbers[i] * 10, 7};
  }
  int32_t* Head() { return static_cast<int32_t*>(page); }
  ToyRow& Row(int i) { return reinterpret_cast<ToyRow*>(static_cast<char*>(page) + kToyRows)[i]; }
  // Copy rows count from 0 without a scratch row: after an update, copy row 0 stands in page row
  // 1.
  static const ToyRow& CopyRow(const void* copy, int i) {
    return reinterpret_cast<const ToyRow*>(static_cast<const char*>(copy) + 8)[i];
  }
};

TEST_F(Toy, OpenAndUpdatePackUsedRowsInAscendingOrder) {
  // Rows 3 and 7 unused, the others out of order.
  Make(8, 10, {0, 9, 4, 0, 2, 8, 1, 0, 5, 77});
  void* copy = TBL_OpenEditCopy(ctx, kToyLayout);
  ASSERT_NE(copy, nullptr);
  std::vector<int32_t> numbers;
  for (int i = 0; i < 6; ++i) numbers.push_back(CopyRow(copy, i).number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 4, 5, 8, 9}));
  // Six rows are used, so the next copy row must read as unused.
  EXPECT_EQ(CopyRow(copy, 6).number, 0);
  EXPECT_EQ(TBL_OpenEditCopy(ctx, kToyLayout), copy);  // the same copy within one context
  static_cast<int32_t*>(copy)[1] = 43;                // the preset, edited
  EXPECT_EQ(TBL_UpdateFromCopy(ctx, kToyLayout, copy), 1);
  EXPECT_EQ(Row(0).number, 0);
  for (int k = 1; k <= 6; ++k) {
    // Page row 1 takes number 1 and page row 6 takes number 9, with row 0 left out of the packing.
    EXPECT_EQ(Row(k).number, numbers[k - 1]) << k;
    EXPECT_EQ(Row(k).value, numbers[k - 1] * 10) << k;
  }
  EXPECT_EQ(Row(7).number, 0);
  // Row 8 held number 5 before the update. It must be cleared, or number 5 would exist twice, as
  // it now stands in row 4.
  EXPECT_EQ(Row(8).number, 0);
  EXPECT_EQ(Row(9).number, 77);  // above the count: untouched
  EXPECT_EQ(Head()[1], 43);
  EXPECT_EQ(TBL_CloseEditCopy(ctx, kToyLayout, copy), 1);
  EXPECT_EQ(ctx->copies[kDdmCopyHole], nullptr);
  void* fresh = TBL_OpenEditCopy(ctx, kToyLayout);
  EXPECT_EQ(CopyRow(fresh, 0).number, 1);
}

TEST_F(Toy, UsedRowZeroDoesNotOverflowTheCopy) {
  Make(3, 4, {6, 5, 4, 3});  // rows 0..3 all used
  void* copy = TBL_OpenEditCopy(ctx, kToyLayout);
  ASSERT_NE(copy, nullptr);
  // The count is 3, yet rows 0 to 3 are all used, so the copy needs four rows: 8 + 4 * 12 = 56
  // bytes.
  EXPECT_GE(MemSize(copy), 8u + 4 * kToyRowBytes);
  EXPECT_EQ(CopyRow(copy, 0).number, 3);
  EXPECT_EQ(CopyRow(copy, 3).number, 6);
}

TEST_F(Toy, CountsBeyondThePageAreClamped) {
  Make(1000, 4, {0, 3, 1, 2});  // a count the page cannot hold
  void* copy = TBL_OpenEditCopy(ctx, kToyLayout);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(CopyRow(copy, 2).number, 3);
  DataPH before = *DAM_GetPageHeader(page);
  void* next = DAM_CreatePage(dam(), 5, 0x54040, 64);
  // A known pattern in another page shows a write that runs past the table's own page and lands
  // there.
  std::memset(next, 0x11, 64);
  EXPECT_EQ(TBL_UpdateFromCopy(ctx, kToyLayout, copy), 1);  // writes rows 1..3 only
  EXPECT_EQ(Row(3).number, 3);
  EXPECT_EQ(std::memcmp(DAM_GetPageHeader(page), &before, 16), 0);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(static_cast<char*>(next)[i], 0x11) << i;
}

TEST_F(Toy, NoPageOrNoRowsGiveNoCopy) {
  EXPECT_EQ(TBL_OpenEditCopy(ctx, kToyLayout), nullptr);
  // With no copy to write back, the update counts as done.
  EXPECT_EQ(TBL_UpdateFromCopy(ctx, kToyLayout, nullptr), 1);
  Make(0, 4, {});
  EXPECT_EQ(TBL_OpenEditCopy(ctx, kToyLayout), nullptr);
}

TEST_F(Toy, TheFirstPageOfACodeIsUsed) {
  Make(2, 4, {0, 1, 2});
  void* first = page;
  Make(2, 4, {0, 5, 6});
  EXPECT_EQ(TBL_FindTablePage(ctx, kToyCode), first);
  EXPECT_EQ(TBL_OpenTable(ctx, kDdmHoleTable, kToyCode, false), first);
  // The last argument chooses the result: true gives the page's header, false its data.
  EXPECT_EQ(TBL_OpenTable(ctx, kDdmAPSizeTable, kToyCode, true), DAM_GetPageHeader(first));
  EXPECT_EQ(TBL_OpenTable(ctx, kDdmRuleTable, 0x20B0, false), nullptr);
}

TEST(TableRows, LookupByNumberFindsTheRowHoldingIt) {
  // Row k holds number k, except after a packing update.
  ToyRow rows[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(TBL_FindRowByNumber(rows, 5, sizeof(ToyRow), 4, 2), 2);
  EXPECT_EQ(TBL_FindRowByNumber(rows, 5, sizeof(ToyRow), 4, 4), 3);
  EXPECT_EQ(TBL_FindRowByNumber(rows, 5, sizeof(ToyRow), 4, 5), 4);
  // Row 3 exists but holds number 4, so a lookup that took the number for an index would wrongly
  // answer 3.
  EXPECT_EQ(TBL_FindRowByNumber(rows, 5, sizeof(ToyRow), 4, 3), -1);
  // Number 0 is refused although rows 0 and 5 hold it, since it means unused.
  EXPECT_EQ(TBL_FindRowByNumber(rows, 5, sizeof(ToyRow), 4, 0), -1);
  int16_t shorts[] = {0, 0, 3, 0};  // 4-byte rows with 16-bit numbers
  EXPECT_EQ(TBL_FindRowByNumber(shorts, 1, 4, 2, 3), 1);
}

TEST_F(TablePattern, NewListHasCapacity32AndThe33rdTableDoublesIt) {
  TablePageList* list = DDM_Open_TablePageList(ctx);
  ASSERT_NE(list, nullptr);
  // A 112-byte page header, then 8 bytes of list head and 32 entries of 4 bytes: 8 + 128 = 136.
  EXPECT_EQ(DAM_GetPageSize(dam(), list), 112u + 136);
  EXPECT_EQ(list->capacity, 32);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(DAM_GetDamCode(No(list)), 0u);
  DAMPageNo no = No(list);
  std::vector<DAMPageNo> pages;
  for (int i = 0; i < 33; ++i) {
    void* p = DAM_CreatePage(dam(), 0, 0x2040, 8);
    pages.push_back(No(p));
    ASSERT_EQ(DDM_TablePageList_Add(ctx, p), i + 1);
  }
  // Reopened because growing may move the list in memory; its page number is what must stay the
  // same.
  list = DDM_Open_TablePageList(ctx);
  EXPECT_EQ(No(list), no);
  EXPECT_EQ(list->capacity, 64);
  EXPECT_EQ(list->count, 33);
  EXPECT_EQ(DAM_GetPageSize(dam(), list), 112u + 8 + 4 * 64);
  for (int i = 0; i < 33; ++i) EXPECT_EQ(TablePageListEntries(list)[i], pages[i]) << i;
  EXPECT_EQ(DDM_TablePageList_Add(ctx, nullptr), 0);
}

TEST_F(TablePattern, ListCountBeyondItsPageIsNotRead) {
  TablePageList* list = DDM_Open_TablePageList(ctx);
  list->count = 1000;
  // The stored count is cut to the entries that fit in the page, so a lookup does not read past
  // them.
  EXPECT_EQ(DDM_TablePageList_Count(list), 32);
  EXPECT_EQ(TBL_FindTablePage(ctx, 0x2000), nullptr);
  void* p = DAM_CreatePage(dam(), 0, 0x2000, 8);
  EXPECT_EQ(DDM_TablePageList_Add(ctx, p), 33);  // appended behind the entries the page holds
  EXPECT_EQ(TBL_FindTablePage(ctx, 0x2000), p);
  EXPECT_EQ(TablePageListEntries(DDM_Open_TablePageList(ctx))[32], No(p));
}

}  // namespace
