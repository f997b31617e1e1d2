// Copying a part's flashes to a copy of the part.
#include "core/db/figures/flash_part_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store_internal.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using FlashPartCopy = tolva::test::DesignStore;

QNFigRec FlashAt(int32_t x, uint32_t status) {
  QNFigRec r{};
  r.kind = kFigKindFlash;
  r.status = status;
  r.p.pos.x = x;
  return r;
}

TEST_F(FlashPartCopy, IndexListsThePartsPagesOldestFirstAndFillCopiesThemShifted) {
  DataPH* source = dam_AppendPage(kKindParts, 400, 0, 0, 0, 7, nullptr);
  DataPH* target = dam_AppendPage(kKindParts, 400, 0, 0, 0, 8, nullptr);
  int32_t n = -1;
  EXPECT_EQ(TmpList_Index(source, &n), nullptr);  // no flashes
  EXPECT_EQ(n, 0);
  DataPH* page = nullptr;
  QNFigRec a = FlashAt(10, 1 | 2 | 4), b = FlashAt(20, 0), c = FlashAt(30, 0);
  ASSERT_NE(TmpList2_Append(7, 1, &a, &page), nullptr);
  const int16_t first = dam_GetPageNo(page);
  ASSERT_NE(TmpList2_Append(7, 1, &b, &page), nullptr);
  ASSERT_NE(TmpList2_Append(7, 2, &c, &page), nullptr);  // another level: a page of its own
  ASSERT_NE(TmpList2_Append(9, 1, &c, &page), nullptr);  // another part
  FlashPageEntry* list = TmpList_Index(source, &n);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(list[0].serial, first);
  EXPECT_EQ(FlashPageEntryRecord(list[0])->p.pos.x, 10);
  EXPECT_EQ(FlashPageEntryPage(list[1])->key[0].value, 2);

  TmpList_Fill(2, target, n, list, 1000, 0);
  std::vector<std::pair<int32_t, uint32_t>> copies;
  for (DataPH* p = dam_PrevPage(nullptr, kKindEditListByPart, 4, 8); p; p = dam_PrevPage(p, kKindEditListByPart, 4, 8))
    for (int32_t i = 0; i < p->cnt; ++i) {
      const QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
      copies.push_back({r.p.pos.x + p->key[0].value, r.status});
    }
  // x + level: the level of each source page is kept.
  EXPECT_EQ(copies, (std::vector<std::pair<int32_t, uint32_t>>{{1011, 1 | 4}, {1021, 1}, {1032, 1}}));
  EXPECT_EQ(FlashPageEntryRecord(list[0])->status, 2u | 4u);  // the source lost bit 0
  MemFree(nullptr, list, "test");
}

}  // namespace

namespace {

// Part 7's flashes: page A on level 1 with x 10, 20, 30 (grown to 512
// bytes), then an empty page B on level 2 and page C on level 3 with x 40.
struct FlashBuild : tolva::test::DesignStore {
  DataPH* source = nullptr;
  DataPH* target = nullptr;
  void SetUp() override {
    DesignStore::SetUp();
    source = dam_AppendPage(kKindParts, 400, 0, 0, 0, 7, nullptr);
    target = dam_AppendPage(kKindParts, 400, 0, 0, 0, 8, nullptr);
    for (int32_t x : {10, 20, 30}) {
      QNFigRec r = FlashAt(x, 0);
      ASSERT_NE(TmpList2_Append(7, 1, &r, nullptr), nullptr);
    }
    ASSERT_NE(TmpList2_NewPage(7, 2), nullptr);
    QNFigRec r = FlashAt(40, 0);
    ASSERT_NE(TmpList2_Append(7, 3, &r, nullptr), nullptr);
  }
  // x + 1000 × level of every flash of the part, oldest page first.
  std::vector<int32_t> Flashes(int32_t key, uint32_t skip = kFigDeleted) {
    std::vector<int32_t> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindEditListByPart, 4, key); p;
         p = dam_PrevPage(p, kKindEditListByPart, 4, key))
      for (int32_t i = 0; i < p->cnt; ++i) {
        const QNFigRec& f = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
        if (!(f.status & skip)) out.push_back(f.p.pos.x + 1000 * p->key[0].value);
      }
    return out;
  }
};

TEST_F(FlashBuild, BuildCopiesListedPagesWithRecordsAndAddsOneEntryPerPage) {
  int32_t n = 0;
  FlashPageEntry* list = TmpList_Index(source, &n);
  ASSERT_EQ(n, 3);
  list[2].state = kFlashEntryDeleted;  // page C: not at state 0, skipped
  list = TmpList_Build(target, list, &n, 5, 0);
  ASSERT_EQ(n, 4);  // page B has no records: only A gave an entry
  EXPECT_EQ(Flashes(8), (std::vector<int32_t>{1015, 1025, 1035}));
  // The copies of A needed a grown page: the entry names the replacement.
  EXPECT_EQ(list[3].state, kFlashEntryCopy);
  ASSERT_NE(FlashPageEntryPage(list[3]), nullptr);
  EXPECT_EQ(FlashPageEntryPage(list[3])->pageSize, 512u);
  EXPECT_EQ(FlashPageEntryRecord(list[3])->p.pos.x, 15);

  list[2].state = kFlashEntryListed;
  list = TmpList_Build(target, list, &n, 0, 100);
  ASSERT_EQ(n, 6);  // A and C again, the copy entry not copied
  EXPECT_EQ(list[4].state, kFlashEntryCopy);
  EXPECT_EQ(list[5].state, kFlashEntryCopy);
  EXPECT_EQ(FlashPageEntryRecord(list[5])->p.pos.y, 100);
  EXPECT_EQ(Flashes(8), (std::vector<int32_t>{1015, 1025, 1035, 1010, 1020, 1030, 3040}));
  MemFree(nullptr, list, "test");
}

TEST_F(FlashBuild, BuildOfNoEntriesGivesNone) {
  int32_t n = 0;
  EXPECT_EQ(TmpList_Build(target, nullptr, &n, 1, 1), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(Flashes(8).empty());
}

TEST_F(FlashBuild, FixIndexDeletesThenRestoresEveryListedFlash) {
  int32_t n = 0;
  FlashPageEntry* list = TmpList_Index(source, &n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(TmpList_FixIndex(1, 0, n, list), 1);
  EXPECT_TRUE(Flashes(7).empty());
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(list[i].state, kFlashEntryDeleted);
  EXPECT_EQ(TmpList_FixIndex(0, 0, n, list), 1);
  EXPECT_EQ(Flashes(7), (std::vector<int32_t>{1010, 1020, 1030, 3040}));
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(list[i].state, kFlashEntryListed);
  EXPECT_EQ(TmpList_FixIndex(1, 0, 0, nullptr), 1);
  MemFree(nullptr, list, "test");
}

// A copy whose page cannot be made stops the walk: nothing is stored past it
// and what was copied stays.
TEST_F(FlashBuild, ACopyWithNoPageToStoreIntoStopsKeepingTheCopiesMade) {
  tolva::test::MsgBoxScript::AllowAll();
  int32_t n = 0;
  FlashPageEntry* list = TmpList_Index(source, &n);
  ASSERT_EQ(n, 3);
  // The first page of part 8 is made, its growth (a new page) refused.
  DAM_TestFailAfter(kDamFailCreate, 1);
  TmpList_Fill(0, target, n, list, 1, 0);
  DAM_TestFailAfter(kDamFailCreate, -1);
  EXPECT_EQ(Flashes(8), (std::vector<int32_t>{1011, 1021}));

  DataPH* third = dam_AppendPage(kKindParts, 400, 0, 0, 0, 9, nullptr);
  DAM_TestFailAfter(kDamFailCreate, 1);
  list = TmpList_Build(third, list, &n, 2, 0);
  DAM_TestFailAfter(kDamFailCreate, -1);
  EXPECT_EQ(Flashes(9), (std::vector<int32_t>{1012, 1022}));
  ASSERT_EQ(n, 4);  // the page holding the copies is listed; page C not reached
  EXPECT_EQ(FlashPageEntryRecord(list[3])->p.pos.x, 12);
  MemFree(nullptr, list, "test");
}

}  // namespace
