/*
 * Checks the page calls that name a page by kind and 16-bit serial, along with the storing of
 * figure records and the sizing of plane pages. The dam_ calls take no store handle and work on
 * the store that the fixture has registered. Appending a page links it into the chain of its kind
 * and into one chain per key, and may also list it in a level page or the table page list. The
 * walks then follow those chains in either direction.
 */
#include "core/db/store/page_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/store/level_pages_internal.h"
#include "core/db/store/table_page_list.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"
#include "core/db/figures/figure_slots.h"

namespace {

using PageLists = tolva::test::MemoryStore;
using tolva::test::MsgBoxScript;

// A null page starts the walk at the newest page, and each result is passed back in to get the
// next older one. Chain 0 takes all pages of the kind and leaves the key unused; chain 1 takes
// those whose key 1 equals the key.
std::vector<int16_t> WalkOlder(int kind, int chain, int32_t key) {
  std::vector<int16_t> v;
  for (DataPH* p = dam_NextPage(nullptr, kind, chain, key); p; p = dam_NextPage(p, kind, chain, key))
    v.push_back(dam_GetPageNo(p));
  return v;
}

// The counterpart in the other direction: a null page starts at the oldest page and each step goes
// to a newer one.
std::vector<int16_t> WalkNewer(int kind, int chain, int32_t key) {
  std::vector<int16_t> v;
  for (DataPH* p = dam_PrevPage(nullptr, kind, chain, key); p; p = dam_PrevPage(p, kind, chain, key))
    v.push_back(dam_GetPageNo(p));
  return v;
}

TEST_F(PageLists, KeyWalksVisitThePagesOfOneLevelNewestFirst) {
  EXPECT_EQ(dam_NextPage(nullptr, 82, 1, 5), nullptr);
  int16_t s1 = 0, s2 = 0, s3 = 0;
  DataPH* a = dam_AppendPage(82, 8192, 5, 0, 0, 0, &s1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(dam_NextPage(nullptr, 82, 1, 5), a);
  dam_AppendPage(82, 8192, 6, 0, 0, 0, &s2);
  DataPH* c = dam_AppendPage(82, 8192, 5, 0, 0, 0, &s3);
  // The size asked for here is that of the whole page with its header, unlike DAM_CreatePage,
  // which adds the header to the size of the data.
  EXPECT_EQ(c->pageSize, 8192u);
  EXPECT_EQ(c->dataCode, 0x24010u);
  EXPECT_EQ(dam_NextPage(c, 82, 1, 5), a);
  EXPECT_EQ(WalkOlder(82, 1, 5), (std::vector<int16_t>{s3, s1}));
  EXPECT_EQ(WalkNewer(82, 1, 5), (std::vector<int16_t>{s1, s3}));
  EXPECT_EQ(WalkOlder(82, 0, 0), (std::vector<int16_t>{s3, s2, s1}));
  EXPECT_EQ(WalkNewer(82, 0, 0), (std::vector<int16_t>{s1, s2, s3}));
  // A page has four keys, so chain 5 does not exist and gives no page.
  EXPECT_EQ(dam_NextPage(nullptr, 82, 5, 5), nullptr);
  EXPECT_EQ(dam_NextPage(nullptr, 81, 0, 0), nullptr);  // another kind
  // The final page is the end of the walk towards older pages, hence the first one made.
  EXPECT_EQ(dam_GetFinalPage(82), a);
  EXPECT_EQ(dam_NextPageNo(82, s3), s2);
  EXPECT_EQ(dam_PrevPageNo(82, s1), s2);
  // Past the oldest page the serial is 0, which no page has.
  EXPECT_EQ(dam_NextPageNo(82, s1), 0);
  EXPECT_EQ(dam_GetDataSize(82, s2), 8192);
  EXPECT_EQ(dam_GetDataInPage(82, s1), a);
  // The pages were registered in the level pages of key 1.
  EXPECT_EQ(+DDM_FindLevelPage(ctx, 5, false)->count, 2);
}

TEST_F(PageLists, AppendRegistersByDamCode) {
  int16_t s = 0;
  DataPH* table = dam_AppendPage(5, 1000, 0, 0, 0, 0, &s);  // a level table: DAM code 0
  TablePageList* list = DDM_Open_TablePageList(ctx);
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(TablePageListEntries(list)[0], table->pageNo);
  dam_AppendPage(83, 1000, 9, 0, 0, 0, &s);  // figure vias: level 0 whatever key 1 is
  EXPECT_NE(DDM_FindLevelPage(ctx, 0, false), nullptr);
  EXPECT_EQ(DDM_FindLevelPage(ctx, 9, false), nullptr);
  dam_AppendPage(101, 1000, 4, 0, 0, 0, &s);  // placed parts: not registered
  EXPECT_EQ(DDM_FindLevelPage(ctx, 4, false), nullptr);
  EXPECT_EQ(dam_AppendPage(77, 1000, 0, 0, 0, 0, &s), nullptr);  // no such kind
  EXPECT_EQ(dam_AppendPage(82, 100, 0, 0, 0, 0, &s), nullptr);  // smaller than its header
}

TEST_F(PageLists, SerialsThatDoNotFitSixteenBitsAreRefused) {
  DataPH image{};
  // Loading a page with a chosen serial raises the counter of its code. The limit is reached this
  // way without making thousands of pages: the next serial is 32767, the last that fits an
  // int16_t.
  image.pageNo = MakeDAMPageNo(2, kDamKindMaxSerial - 1);
  image.dataCode = 0x24010;
  ASSERT_NE(DAM_AllocPageIndirect(dam(), &image, nullptr, 16), nullptr);
  int16_t s = 0;
  ASSERT_NE(dam_AppendPage(82, 512, 1, 0, 0, 0, &s), nullptr);
  EXPECT_EQ(s, 32767);
  EXPECT_EQ(dam_GetDataInPage(82, s)->pageNo, MakeDAMPageNo(2, 32767));
  MsgBoxScript::Expect("ＷＰＳに空き領域がありません。");
  EXPECT_EQ(dam_AppendPage(82, 512, 1, 0, 0, 0, &s), nullptr);
  EXPECT_EQ(DAM_GetDamError(), kDamErrFull);
  // The refused call must leave the chain as it was, with the last good page still at its head.
  EXPECT_EQ(dam_NextPage(nullptr, 82, 1, 1)->pageNo, MakeDAMPageNo(2, 32767));
}

TEST_F(PageLists, DeleteAndLookupsOfMissingPages) {
  int16_t s = 0;
  dam_AppendPage(81, 512, 1, 0, 0, 0, &s);
  EXPECT_EQ(dam_DeletePage(81, s), 0);
  // Reset so that the error checked below can come only from the second delete.
  DAM_SetDamError(0);
  EXPECT_EQ(dam_DeletePage(81, s), -1);
  EXPECT_EQ(DAM_GetDamError(), kDamErrNoPage);
  EXPECT_EQ(dam_DeletePage(77, 1), -1);
  EXPECT_EQ(dam_GetDataInPage(81, s), nullptr);
  EXPECT_EQ(dam_GetDataInPage(81, -1), nullptr);
  EXPECT_EQ(dam_GetDataSize(81, s), 0);
  EXPECT_EQ(dam_NextPage(nullptr, 81, 1, 1), nullptr);  // the deleted page left its chains
  EXPECT_EQ(dam_GetFinalPage(81), nullptr);
}

TEST_F(PageLists, HeaderFieldAccessors) {
  int16_t s = 0;
  DataPH* p = dam_AppendPage(84, 512, 3, -2, 70000, 9, &s);
  // A null header gives -1 as its serial, because 0 already means that there is no further page.
  EXPECT_EQ(dam_GetPageNo(nullptr), -1);
  EXPECT_EQ(dam_Get_key_of_DataPH(p, 2), -2);
  EXPECT_EQ(dam_Get_key_of_DataPH(p, 3), 70000);
  EXPECT_EQ(dam_Get_key_of_DataPH(p, 5), 0);
  // The setters return the value that was there before, here the 9 given when the page was made.
  EXPECT_EQ(dam_Set_key_of_DataPH(p, 4, 11), 9);
  p->status = 0xFFFF0001;
  // Through these calls the status has 16 bits. The old 0xFFFF0001 reads as 1, and 0x12345 is
  // stored as 0x2345 with the upper half cleared.
  EXPECT_EQ(dam_Set_status_of_DataPH(p, 0x12345), 0x0001);
  EXPECT_EQ(p->status, 0x2345u);
  EXPECT_EQ(dam_Get_status_of_DataPH(p), 0x2345);
  EXPECT_EQ(dam_Set_DataCode_of_DataPH(p, 0x840C0), 0x840B0u);
  EXPECT_EQ(dam_Set_max_of_DataPH(p, 10), 0);
  EXPECT_EQ(dam_Set_cnt_of_DataPH(p, 4), 0);
  // Unlike the setters, these two return the new count: 4 + 3 = 7, then 7 - 5 = 2.
  EXPECT_EQ(dam_Add_cnt_of_DataPH(p, 3), 7);
  EXPECT_EQ(dam_Sub_cnt_of_DataPH(p, 5), 2);
  // Filled with 9 so that the zeros of the previous area can be told from an array that was not
  // written.
  int32_t prev[4] = {9, 9, 9, 9};
  dam_Set_area_of_DataPH(p, 1, 2, 3, 4, prev);
  EXPECT_EQ(prev[0] | prev[1] | prev[2] | prev[3], 0);
  int32_t now[4];
  dam_Get_area_of_DataPH(p, now);
  EXPECT_EQ(now[3], 4);
  EXPECT_EQ(dam_Get_PageSize_of_DataPH(p), 512u);
  EXPECT_EQ(dam_Get_PageSize_of_DataPH(nullptr), 0u);
  EXPECT_EQ(dam_GetDataAddress(p), p);
  EXPECT_EQ(dam_GetPageFromDataAdr(p), p);
}

TEST_F(PageLists, ShortFigurePagesTake134RecordsEach) {
  char rec[60] = {};
  DataPH* first = nullptr;
  for (int i = 0; i < 134; ++i) {
    // The running number makes each record different from the one before.
    std::memcpy(rec, &i, sizeof i);
    DataPH* h = nullptr;
    void* stored = PDL_AppendQNRec(ctx, 2, rec, &h);
    ASSERT_NE(stored, nullptr);
    if (!first) first = h;
    EXPECT_EQ(h, first);
    // Records lie without gaps behind the 112-byte header, 60 bytes each, so the second is at 172
    // and the 134th at 8092.
    EXPECT_EQ(stored, reinterpret_cast<char*>(h) + 112 + 60 * i);
  }
  EXPECT_EQ(first->max, 134);
  EXPECT_EQ(first->cnt, 134);
  DataPH* h = nullptr;
  PDL_AppendQNRec(ctx, 2, rec, &h);
  // The first page is full at 134 records, so the next record opens a page of its own with the
  // same key 1.
  EXPECT_NE(h, first);
  EXPECT_EQ(h->cnt, 1);
  EXPECT_EQ(h->key[0].value, 2);
}

// One request, as point counts of the outline and of each hole, with the page size and record
// capacity it must lead to.
struct PlaneCase {
  int32_t outline;
  std::vector<int32_t> holes;
  uint32_t size;
  int32_t max;
};

class PlanePages : public tolva::test::MemoryStore, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlanePages, AreSizedForOutlineAndHoles) {
  const PlaneCase& c = GetParam();
  DataPH* p = PZB_AppendPlanePage(4, 77, c.outline, static_cast<int32_t>(c.holes.size()), c.holes.data());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pageSize, c.size);
  EXPECT_EQ(p->max, c.max);
  EXPECT_EQ(p->cnt, 0);
  EXPECT_EQ(p->dataCode, 0x44030u);
  EXPECT_EQ(p->key[0].value, 4);
  EXPECT_EQ(p->key[2].value, 77);
}

// Each contour adds a head to its points. Eight points make 9 records and fit the 10 of a 512-byte
// page. Nine make 10, which would fill that page exactly (112 + 10 * 40), yet they get 1024. The
// third case needs 5 + 4 + 3 = 12, and the last needs 101 and gets room for 202.
INSTANTIATE_TEST_SUITE_P(Sizes, PlanePages,
                         ::testing::Values(PlaneCase{8, {}, 512, 10}, PlaneCase{9, {}, 1024, 22},
                                           PlaneCase{4, {3, 2}, 1024, 22}, PlaneCase{100, {}, 8192, 202}));

TEST_F(PageLists, PlanePageRefusesNegativeCounts) {
  EXPECT_EQ(PZB_AppendPlanePage(1, 0, -1, 0, nullptr), nullptr);
  // A negative hole is refused even when the outline is valid, so the counts are checked one by
  // one and not just as a sum.
  int32_t holes[] = {-5};
  EXPECT_EQ(PZB_AppendPlanePage(1, 0, 4, 1, holes), nullptr);
}

}  // namespace
