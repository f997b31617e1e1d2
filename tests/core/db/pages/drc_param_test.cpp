/*
 * Checks the DRC parameter page of a design: its byte layout, its defaults, the sorted working
 * copy that callers edit, and its resizing to the number of levels. The page is 1396 fixed bytes
 * followed by 6 bytes for each entry it has room for. Callers open a copy, change it, write it
 * back with the update call and close it, while the context keeps that copy in between. The tests
 * on the plain fixture choose the capacity themselves; those on DrcParamLevels take it from the
 * level table.
 */
#include "core/db/pages/drc_param.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap_internal.h"
#include "core/db/pages/drc_param_internal.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using tolva::test::MsgBoxScript;
using DrcParamTest = tolva::test::DesignFixture;

TEST_F(DrcParamTest, NewPageHasTheDefaultsAndNoEntries) {
  EXPECT_EQ(DDM_Open_DRCParam(ctx), nullptr);
  ASSERT_EQ(DrcInitPage(ctx, 4), 1);
  DRCParam* p = DDM_Open_DRCParam(ctx);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PGS_DataBytes(p), 1396u + 24u);
  EXPECT_EQ(DAM_GetPageHeader(p)->dataCode, kPageCodeDRCParam);
  EXPECT_EQ(At<int32_t>(p, 0), 5000);
  EXPECT_EQ(At<int32_t>(p, 8), 1);
  EXPECT_EQ(At<int32_t>(p, 12), 70);
  EXPECT_EQ(At<uint32_t>(p, 20), 0x0034D473u);
  // Each of the five output blocks is 264 bytes, a 4-byte number followed by its path. They run
  // from 28 to 1348, where the ten 4-byte values begin; those end at 1388, the entry count.
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(At<int32_t>(p, 28 + 264 * s), 1) << s;
    EXPECT_EQ(At<char>(p, 32 + 264 * s), '\0') << s;
  }
  for (int t = 0; t < 10; ++t) EXPECT_EQ(At<int32_t>(p, 1348 + 4 * t), 5000);
  EXPECT_EQ(At<int32_t>(p, 1388), 0);
  EXPECT_EQ(At<int32_t>(p, 1392), 4);
  Reopen();
  // The room for 9 entries asked for here has no effect, because the page made for 4 already
  // exists.
  EXPECT_EQ(DrcInitPage(ctx, 9), 1);  // found, not made again
  EXPECT_EQ(DDM_Open_DRCParam(ctx), p);
}

TEST_F(DrcParamTest, DefaultsKeepTheTwoKeptFlagsAndClearTheTopByte) {
  DRCParam* p = DrcCreatePage(ctx, 2);
  ASSERT_NE(p, nullptr);
  p->flags = 0xFF000000u | kDrcNoDefinedViaCorrection | kDrcSilkResist;
  DrcApplyDefaults(p);
  // The unary plus makes a value of the field, so the macro binds to a temporary and not to the
  // field itself.
  EXPECT_EQ(+p->flags, 0x0034D473u | kDrcNoDefinedViaCorrection);
}

// Each errorLevel has to move with its level: {5,1}, {2,2}, {9,3} becomes {2,2}, {5,1}, {9,3}. A
// second open returns the same copy, and closing it empties the slot in the context.
TEST_F(DrcParamTest, CopyIsSortedByLevelAndKeptUntilClosed) {
  DRCParam* p = DrcCreatePage(ctx, 4);
  ASSERT_NE(p, nullptr);
  p->entryCount = 3;
  p->entries[0] = {5, 1};
  p->entries[1] = {2, 2};
  p->entries[2] = {9, 3};
  DRCParam* copy = DDM_OpenDRCParam(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(+copy->entries[0].level, 2);
  EXPECT_EQ(+copy->entries[1].level, 5);
  EXPECT_EQ(+copy->entries[2].level, 9);
  EXPECT_EQ(+copy->entries[0].errorLevel, 2);
  EXPECT_EQ(+p->entries[0].level, 5);  // the page itself is not sorted
  EXPECT_EQ(DDM_OpenDRCParam(ctx), copy);
  EXPECT_NE(DDM_CloseDRCParam(ctx, copy), 0);
  EXPECT_EQ(+ctx->copies[kDdmCopyDRCParam], nullptr);
}

// Capacity describes how large the page really is, so the 99 set in the copy must not reach it.
// The entry count is cut to that capacity: 2 is stored as given, while 50 becomes 3.
TEST_F(DrcParamTest, UpdateWritesTheCountButNeverTheCapacity) {
  DRCParam* p = DrcCreatePage(ctx, 3);
  ASSERT_NE(p, nullptr);
  DRCParam* copy = DDM_OpenDRCParam(ctx);
  ASSERT_NE(copy, nullptr);
  copy->entryCount = 2;
  copy->entries[0] = {1, 7};
  copy->entries[1] = {4, 8};
  copy->capacity = 99;
  copy->flags = kDrcRoutingParts;
  // Paths from design files are kept exactly as given.
  std::strcpy(copy->outputs[kDrcOutErrors].path, "..\\..\\report.drc");
  EXPECT_EQ(DDM_UpdateDRCParam(ctx, copy), 1);
  EXPECT_EQ(+p->entryCount, 2);
  EXPECT_EQ(+p->capacity, 3);
  EXPECT_EQ(+p->entries[1].errorLevel, 8);
  EXPECT_EQ(+p->flags, kDrcRoutingParts);
  EXPECT_STREQ(p->outputs[kDrcOutErrors].path, "..\\..\\report.drc");
  copy->entryCount = 50;  // more than the page has room for
  EXPECT_EQ(DDM_UpdateDRCParam(ctx, copy), 1);
  EXPECT_EQ(+p->entryCount, 3);
  DDM_CloseDRCParam(ctx, copy);
}

TEST_F(DrcParamTest, NoPageOrNoRoomGivesNoCopy) {
  EXPECT_EQ(DDM_OpenDRCParam(ctx), nullptr);
  EXPECT_EQ(DDM_UpdateDRCParam(ctx, nullptr), 1);
  // A page with room for no entries exists, yet opening a copy still gives null, just as with no
  // page at all.
  ASSERT_NE(DrcCreatePage(ctx, 0), nullptr);
  EXPECT_EQ(DDM_OpenDRCParam(ctx), nullptr);
}

TEST_F(DrcParamTest, CountsFromAFileAreBelievedOnlyAsFarAsThePageHolds) {
  DRCParam* p = DrcCreatePage(ctx, 2);
  ASSERT_NE(p, nullptr);
  // Room is worked out from the page's size and not from its fields: 1408 data bytes less 1396
  // leave 12, which is 2 entries of 6 bytes.
  p->capacity = 1000000;
  p->entryCount = 1000000;
  DRCParam* copy = DDM_OpenDRCParam(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(+copy->capacity, 2);
  EXPECT_EQ(+copy->entryCount, 2);
  DDM_CloseDRCParam(ctx, copy);
}

TEST_F(DrcParamTest, ResizeKeepsThePageNumberAndResetsTheSettings) {
  DRCParam* p = DrcCreatePage(ctx, 4);
  ASSERT_NE(p, nullptr);
  DAMPageNo no = DDM_GetPageNo(ctx, p);
  p->entryCount = 4;
  for (int i = 0; i < 4; ++i) p->entries[i] = {10 + i, 3};
  p->errorMax = 7;
  // Resizing keeps the page number but not the contents. Entry 1 goes from level 11 and error
  // level 3 to level 1 and error level 0, and errorMax returns to 5000. The page is reached
  // through q from here on, since only its number is promised to stay.
  DRCParam* q = DrcResizePage(ctx, 2);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(DDM_GetPageNo(ctx, q), no);
  EXPECT_EQ(DDM_Open_DRCParam(ctx), q);
  EXPECT_EQ(PGS_DataBytes(q), 1396u + 12u);
  EXPECT_EQ(+q->capacity, 2);
  EXPECT_EQ(+q->entryCount, 2);
  EXPECT_EQ(+q->errorMax, 5000);
  EXPECT_EQ(+q->entries[1].level, 1);
  EXPECT_EQ(+q->entries[1].errorLevel, 0);
}

TEST_F(DrcParamTest, HeapFailureGivesNullAfterTheMessage) {
  ASSERT_NE(DrcCreatePage(ctx, 2), nullptr);
  MsgBoxScript::Expect("", plat::IDOK);
  // Armed after the page exists, so the allocation that fails is the one for the copy. It is
  // switched off again before anything else needs the heap.
  MemTestFailAfter(0);
  EXPECT_EQ(DDM_OpenDRCParam(ctx), nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

// The page sized by the design's own level table.
struct DrcParamLevels : tolva::test::DesignFixture {
  // The base SetUp must come first, as both module calls need its ctx. The level table made here
  // is what DDM_Init_DRCParam later counts.
  void SetUp() override {
    DesignFixture::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
  }
  LevelTableHead* Levels() { return static_cast<LevelTableHead*>(DAM_GetPageData(DDM_Open_LevelTable(ctx))); }
};

TEST_F(DrcParamLevels, CreatedWithRoomForTheLevelsInUseAndResizedWhenTheyChange) {
  int32_t n = TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx));
  // More than 3 levels are needed so that setting the count to 3 below really shrinks the page.
  ASSERT_GT(n, 3);
  ASSERT_EQ(DDM_Init_DRCParam(ctx), 1);
  DRCParam* p = DDM_Open_DRCParam(ctx);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(+p->capacity, n);
  EXPECT_EQ(PGS_DataBytes(p), DrcParamBytes(n));
  DAMPageNo no = DDM_GetPageNo(ctx, p);
  p->errorMax = 9;
  EXPECT_EQ(DDM_Init_DRCParam(ctx), 1);  // found: kept as it is
  EXPECT_EQ(+DDM_Open_DRCParam(ctx)->errorMax, 9);

  Levels()->levelUseNum = 3;
  DRCParam* q = DDM_ReSize_FmtDrcTable(ctx);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(DDM_GetPageNo(ctx, q), no);
  EXPECT_EQ(+q->capacity, 3);
  EXPECT_EQ(PGS_DataBytes(q), DrcParamBytes(3));
  EXPECT_EQ(+q->errorMax, 5000);
}

TEST_F(DrcParamLevels, LevelCountBeyondTheLevelPageIsBoundedByItsRows) {
  uint32_t bytes = PGS_DataBytes(DAM_GetPageData(DDM_Open_LevelTable(ctx)));
  int32_t held = static_cast<int32_t>((bytes - kLevelFixedBytes) / kLevelRowBytes);
  // At 6 bytes an entry, 1 << 30 levels would ask for 6442450944 bytes, more than 32 bits can
  // hold. The count is therefore limited to the rows the level page has space for, and a negative
  // count is taken as 0.
  Levels()->levelUseNum = 1 << 30;  // as a broken design file may hold it
  ASSERT_EQ(DDM_Init_DRCParam(ctx), 1);
  EXPECT_EQ(+DDM_Open_DRCParam(ctx)->capacity, held);
  Levels()->levelUseNum = -5;
  ASSERT_NE(DDM_ReSize_FmtDrcTable(ctx), nullptr);
  EXPECT_EQ(+DDM_Open_DRCParam(ctx)->capacity, 0);
}

TEST_F(DrcParamTest, WithoutALevelTableThePageHasNoEntries) {
  EXPECT_EQ(DDM_ReSize_FmtDrcTable(ctx), nullptr);  // no page yet
  ASSERT_EQ(DDM_Init_DRCParam(ctx), 1);
  EXPECT_EQ(+DDM_Open_DRCParam(ctx)->capacity, 0);
}

}  // namespace
