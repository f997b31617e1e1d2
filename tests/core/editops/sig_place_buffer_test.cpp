/*
 * Checks the route buffer itself: one heap block with a head and its items, registered in a work
 * list slot for as long as it lives. An append makes the block larger, which may move it, so the
 * slot and the caller's pointer must both follow; when the growth fails, the old block stays valid
 * in its slot. The item makers fill in the active level and line where none is given. The queries
 * then read the first and last lines, the last point and the routed length back from the items,
 * passing over vias where a line is asked for.
 */
#include "core/editops/sig_place_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/work_list.h"
#include "tests/core/editops/route_buffer_fixture.h"

namespace {

struct PlaceBuffer : route_board::BufferBoard {
  void TearDown() override {
    // A test that stops at a failed assertion could leave the forced allocation failure on, which
    // would hit the teardown and the tests after it.
    MemTestFailAfter(-1);
    BufferBoard::TearDown();
  }
  SigPlaceTmpItem Line(int32_t step, FmtXY a, FmtXY z, int16_t level = 2, int32_t lineNo = 3) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, step, a.x, a.y, z.x, z.y, 1, 4, level, lineNo);
    return it;
  }
  // Filled by hand from a zeroed item, so the fields not set here are zero.
  SigPlaceTmpItem ViaItem(FmtXY at) {
    SigPlaceTmpItem it{};
    it.type = kPlaceItemVia;
    it.number = 5;
    it.u.via.x = at.x;
    it.u.via.y = at.y;
    return it;
  }
  void Add(const SigPlaceTmpItem& it) {
    SigPlaceTmp* grown = DDM_SigPlace_TmpAppendItem(ctx, b, &it, view);
    ASSERT_NE(grown, nullptr);
    b = grown;
  }
};

TEST_F(PlaceBuffer, ANewBufferIsEmptyAndAlreadyInTheWorkList) {
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(WRK_GetKind(ctx, b->workSlot), kWorkKindSignal);
  EXPECT_EQ(WRK_GetData(ctx, b->workSlot), b);
  // Room for one item is there from the start, so a buffer with a count of 0 and one with a count
  // of 1 have the same size.
  EXPECT_EQ(MemSize(b), sizeof(SigPlaceTmp) + sizeof(SigPlaceTmpItem));
}

TEST_F(PlaceBuffer, EndingFreesTheSlotAndTheBlock) {
  // Read beforehand, because the number is stored in the block that is about to be freed.
  const int32_t slot = b->workSlot;
  const long live = MemTestLiveBlocks();
  EXPECT_NE(DDM_SigPlace_TmpEnd(ctx, b), 0);
  b = nullptr;
  EXPECT_EQ(WRK_GetData(ctx, slot), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live - 1);
}

TEST_F(PlaceBuffer, AnAppendGrowsToExactlyTheItemsUpdatesTheSlotAndPaintsTheItem) {
  SigPlaceTmpItem rats;
  DDM_SigPlace_MakeTmpRats(&rats, ctx, 0, 0, 10, 10, 1, 4, 2, 3);
  const SigPlaceTmpItem items[] = {Line(0, {0, 0}, {1000, 0}), ViaItem({1000, 0}), rats};
  // The paint codes expected for the three items in the same order: line, via, rats.
  const uint32_t codes[] = {0xA5030, 0xA5040, 0xA5020};
  for (int k = 0; k < 3; ++k) {
    Add(items[k]);
    EXPECT_EQ(b->count, k + 1);
    EXPECT_EQ(MemSize(b), sizeof(SigPlaceTmp) + sizeof(SigPlaceTmpItem) * size_t(k + 1));
    // Growth may have moved the block; a slot with the old address would point at freed memory.
    EXPECT_EQ(WRK_GetData(ctx, b->workSlot), b);
    // The whole item is compared byte by byte, so an append has to copy it unchanged, whatever its
    // type.
    EXPECT_EQ(std::memcmp(&SigPlaceTmpItems(b)[k], &items[k], sizeof items[k]), 0);
    ASSERT_EQ(port.Paints().size(), size_t(k + 1));
    EXPECT_EQ(port.Paints()[size_t(k)].wParam, codes[k]);
    int32_t head[2] = {};
    ASSERT_GE(port.Paints()[size_t(k)].bytes.size(), sizeof head);
    std::memcpy(head, port.Paints()[size_t(k)].bytes.data(), sizeof head);
    EXPECT_EQ(head[1], 1);
  }
}

TEST_F(PlaceBuffer, AFailedGrowthLeavesTheOldBlockWholeInItsSlot) {
  Add(Line(0, {0, 0}, {1000, 0}));
  const SigPlaceTmpItem second = Line(0, {1000, 0}, {2000, 0});
  MemTestFailAfter(0);
  // The return value must not replace b: the old block is still in use and still has to be ended.
  EXPECT_EQ(DDM_SigPlace_TmpAppendItem(ctx, b, &second, view), nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(WRK_GetData(ctx, b->workSlot), b);
  // The one paint is that of the first item; an item that did not get in is not drawn.
  EXPECT_EQ(port.Paints().size(), 1u);
}

TEST_F(PlaceBuffer, MakersTakeTheActiveLevelAndLineBelowOne) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 3);
  ASSERT_NE(tLL_SetActiveLTblNo(DDM_Open_LineLineTable(ctx), 5), 0);
  const int32_t activeLine = TLL_GetActiveLTblNo(DDM_Open_LineLineTable(ctx));
  ASSERT_EQ(activeLine, 5);
  SigPlaceTmpItem it = Line(2, {1, 2}, {3, 4}, 0, 0);
  EXPECT_EQ(it.type, kPlaceItemLine);
  EXPECT_EQ(it.level, 3);
  EXPECT_EQ(it.number, activeLine);
  EXPECT_EQ(it.step, 2);
  EXPECT_EQ(it.flags, 0u);
  EXPECT_EQ(it.physNet, 4);
  EXPECT_EQ(it.u.line.x2, 3);
  SigPlaceTmpItem r;
  DDM_SigPlace_MakeTmpRats(&r, ctx, 0, 0, 1, 1, 1, 4, -2, 7);
  EXPECT_EQ(r.type, kPlaceItemRats);
  EXPECT_EQ(r.step, 0);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.number, 7);
}

TEST_F(PlaceBuffer, QueriesOnAnEmptyBuffer) {
  EXPECT_EQ(DDM_SigPlace_TmpGetLastDataType(ctx, b), 0);
  // With no items the given point comes back, packed with x in the low 32 bits and y in the high
  // 32. The cast to unsigned keeps the bit pattern of -6 when it is moved up.
  EXPECT_EQ(DDM_SigPlace_TmpGetLastPoint(ctx, b, 5, -6), int64_t(uint64_t(5) | (uint64_t(uint32_t(-6)) << 32)));
  EXPECT_EQ(DDM_SigPlace_TmpGetLastLineLev(ctx, b), 0);
  EXPECT_EQ(DDM_SigPlace_TmpGetStartLineLinno(ctx, b), 0);
  // Null outputs do no harm here, as an empty buffer returns 0 with nothing to write.
  EXPECT_EQ(DDM_SigPlace_TmpGetLastLinePoint(ctx, b, nullptr, nullptr, nullptr, nullptr), 0);
  // -1 means no items at all; a buffer with nothing but vias gives 0.
  EXPECT_EQ(DDM_GetDistSigPlaceWorkArea(ctx, 0, b), -1);
}

TEST_F(PlaceBuffer, TheLastPointOfAViaALineAndRats) {
  Add(Line(0, {0, 0}, {1000, 0}));
  EXPECT_EQ(DDM_SigPlace_TmpGetLastPoint(ctx, b, 9, 9), int64_t(1000));
  Add(ViaItem({1000, 7}));
  EXPECT_EQ(DDM_SigPlace_TmpGetLastPoint(ctx, b, 9, 9), int64_t(1000) | (int64_t(7) << 32));
  SigPlaceTmpItem rats;
  DDM_SigPlace_MakeTmpRats(&rats, ctx, 0, 0, 50, 50, 1, 4, 2, 3);
  Add(rats);
  EXPECT_EQ(DDM_SigPlace_TmpGetLastPoint(ctx, b, 9, 8), int64_t(9) | (int64_t(8) << 32));  // not the rats' end
  EXPECT_EQ(DDM_SigPlace_TmpGetLastDataType(ctx, b), kPlaceItemRats);
}

TEST_F(PlaceBuffer, StepAndLastPairs) {
  FmtXY s1, s2, l1, l2;
  Add(Line(0, {0, 0}, {1000, 0}, 1, 6));
  // With one line the step pair and the last pair are the same.
  ASSERT_EQ(DDM_SigPlace_TmpGetLastLinePoint(ctx, b, &s1, &s2, &l1, &l2), 1);
  EXPECT_EQ((std::vector<int32_t>{s1.x, s2.x, l1.x, l2.x}), (std::vector<int32_t>{0, 1000, 0, 1000}));
  Add(Line(1, {1000, 0}, {1000, 500}, 2, 7));  // the bend of the same step
  // Two lines follow each other without a via, so the step pair is the line before the bend and
  // the last pair the line after it.
  ASSERT_EQ(DDM_SigPlace_TmpGetLastLinePoint(ctx, b, &s1, &s2, &l1, &l2), 1);
  EXPECT_EQ((std::vector<int32_t>{s1.x, s2.x, l1.y, l2.y}), (std::vector<int32_t>{0, 1000, 0, 500}));
  Add(ViaItem({1000, 500}));
  Add(Line(1, {1000, 500}, {2000, 500}, 3, 8));  // after a via: the last pair twice
  ASSERT_EQ(DDM_SigPlace_TmpGetLastLinePoint(ctx, b, &s1, &s2, &l1, &l2), 1);
  EXPECT_EQ((std::vector<int32_t>{s1.x, s1.y, s2.x, l1.x, l2.x}), (std::vector<int32_t>{1000, 500, 2000, 1000, 2000}));
  EXPECT_EQ(DDM_SigPlace_TmpGetStartLineLev(ctx, b), 1);
  EXPECT_EQ(DDM_SigPlace_TmpGetStartLineLinno(ctx, b), 6);
  EXPECT_EQ(DDM_SigPlace_TmpGetLastLineLev(ctx, b), 3);
  EXPECT_EQ(DDM_SigPlace_TmpGetLastLineLinno(ctx, b), 8);
  ASSERT_EQ(DDM_SigPlace_TmpGetStartLinePoint(ctx, b, &s1, &s2), 1);
  EXPECT_EQ(s2.x, 1000);
}

TEST_F(PlaceBuffer, LinePointsByIndexAndTheRoutedLength) {
  Add(ViaItem({0, 0}));
  EXPECT_EQ(DDM_GetDistSigPlaceWorkArea(ctx, 0, b), 0);  // vias only
  Add(Line(0, {0, 0}, {3, 4}));
  Add(Line(1, {3, 4}, {3, 1004}));
  Add(ViaItem({3, 1004}));  // the last item is a via: the last line is found behind it
  EXPECT_EQ(DDM_SigPlace_TmpGetLastLineLev(ctx, b), 2);
  // The line from (0, 0) to (3, 4) is 5 long and the next one 1000; the vias add nothing.
  EXPECT_EQ(DDM_GetDistSigPlaceWorkArea(ctx, 0, b), 1005);
  FmtXY a, z;
  // The index runs over all items, vias included: here 0 and 3 are vias, 1 and 2 lines. The count
  // itself, 4, is already out of range.
  EXPECT_EQ(DDM_SigPlace_TmpGetLinePoint(ctx, b, 0, &a, &z), 0);  // a via
  EXPECT_EQ(DDM_SigPlace_TmpGetLinePoint(ctx, b, 4, &a, &z), 0);  // beyond the count
  EXPECT_EQ(DDM_SigPlace_TmpGetLinePoint(ctx, b, -1, &a, &z), 0);
  ASSERT_EQ(DDM_SigPlace_TmpGetLinePoint(ctx, b, 2, &a, &z), 1);
  EXPECT_EQ((std::vector<int32_t>{a.x, a.y, z.x, z.y}), (std::vector<int32_t>{3, 4, 3, 1004}));
}

}  // namespace
