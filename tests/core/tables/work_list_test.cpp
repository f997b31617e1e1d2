/*
 * Checks the work list, a page of numbered slots that refer to drawing buffers, and the two
 * catches that search those buffers for a line end or a via near a point. The slot tests fill the
 * list through the WRK_ calls and read it back, partly straight from the page. The catch tests lay
 * out buffers field by field, register them with a kind and then try points. The fixture makes its
 * levels before TablesUp(), which would otherwise make its own, and frees the heap buffers in
 * TearDown.
 */
#include "core/tables/work_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tables2_test::Put;

struct WorkListTest : tables2_test::DesignTables {
  std::vector<void*> buffers;
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(16);
    SetLevel(1, 1, 2);
    TablesUp();
  }
  void TearDown() override {
    for (void* b : buffers) MemFree(nullptr, b, nullptr);
    DesignTables::TearDown();
  }
  // A signal-data buffer of n items.
  char* Buffer(int32_t n) {
    auto* b = static_cast<char*>(MemAlloc(nullptr, 8 + 68 * size_t(n), nullptr));
    Put<int32_t>(b, 0, n);
    buffers.push_back(b);
    return b;
  }
  char* Item(char* buffer, int i) { return buffer + 8 + 68 * i; }
  // Type 4 has a single point, at byte 38, and ignores b; the other types have two, at 36 and 44.
  // Some fields are unaligned, which Put's memcpy allows.
  void SetItem(char* item, uint16_t type, int32_t number, int16_t level, FmtXY a, FmtXY b) {
    Put<uint16_t>(item, 0, type);
    Put<int32_t>(item, 10, number);
    Put<int16_t>(item, 34, level);
    Put<FmtXY>(item, type == 4 ? 38 : 36, a);
    if (type != 4) Put<FmtXY>(item, 44, b);
  }
  int32_t Register(void* buffer, int32_t kind) {
    int32_t slot = WRK_AppendData(ctx, buffer);
    WRK_SetKind(ctx, slot, kind);
    return slot;
  }
  WorkList* List() { return WRK_Open_WorkList(ctx, 0); }
};

TEST_F(WorkListTest, ANewListHasAHundredFreeSlotsInItsPage) {
  WorkList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(+list->capacity, 100);
  EXPECT_EQ(+list->count, 0);
  // The page holds an 8-byte head and 8 bytes a slot: 8 + 100 * 8 = 808.
  EXPECT_EQ(+DAM_GetPageHeader(list)->pageSize, kDataPHBytes + 808);
  EXPECT_EQ(DAM_GetDamCode(DAM_GetPageNo(dam(), list)), uint32_t(kDamWorkList));
  EXPECT_EQ(DAM_OpenPage(dam(), kDamWorkList, kPageCodeWorkList), list);
}

TEST_F(WorkListTest, ADeletedSlotIsReusedAndTheCountStays) {
  char* a = Buffer(0);
  char* b = Buffer(0);
  char* c = Buffer(0);
  EXPECT_EQ(WRK_AppendData(ctx, a), 1);
  EXPECT_EQ(WRK_AppendData(ctx, b), 2);
  EXPECT_EQ(WRK_AppendData(ctx, c), 3);
  EXPECT_EQ(WRK_DeleteData(ctx, 2), 1);
  EXPECT_EQ(WRK_GetData(ctx, 2), nullptr);
  char* d = Buffer(0);
  EXPECT_EQ(WRK_AppendData(ctx, d), 2);
  // The count marks the end of the used slots, so neither the deletion in the middle nor the reuse
  // changes it.
  EXPECT_EQ(WRK_GetCount(ctx), 3);
  EXPECT_EQ(WRK_GetData(ctx, 2), d);
  EXPECT_EQ(WRK_GetKind(ctx, 2), 0);
}

TEST_F(WorkListTest, SlotOperationsRefuseZeroAndCountPlusOne) {
  char* a = Buffer(0);
  ASSERT_EQ(WRK_AppendData(ctx, a), 1);
  ASSERT_EQ(WRK_AppendData(ctx, Buffer(0)), 2);
  // Slots run from 1 to the count, not the capacity: with two appended, 3 is refused though the
  // page has room for a hundred.
  for (int32_t slot : {0, 3, -1}) {
    EXPECT_EQ(WRK_SetKind(ctx, slot, 1), 0) << slot;
    EXPECT_EQ(WRK_SetData(ctx, slot, a), 0) << slot;
    EXPECT_EQ(WRK_DeleteData(ctx, slot), 0) << slot;
    EXPECT_EQ(WRK_GetData(ctx, slot), nullptr) << slot;
  }
  EXPECT_EQ(WRK_SetKind(ctx, 2, 2), 2);
  EXPECT_EQ(WRK_GetKind(ctx, 2), 2);
  EXPECT_EQ(WRK_AppendData(ctx, nullptr), 0);
}

TEST_F(WorkListTest, SlotsHoldTokensThatFollowAMovedBuffer) {
  char* a = Buffer(0);
  ASSERT_EQ(WRK_AppendData(ctx, a), 1);
  const auto* slot = reinterpret_cast<const WorkListSlot*>(List()) + 1;
  EXPECT_NE(+slot->token, 0u);
  // A second context on the same store must resolve the token to the same buffer, and see the
  // replacement made through the first.
  DDMContext* other = DDM_Open(store);
  EXPECT_EQ(WRK_GetData(other, 1), a);
  char* moved = Buffer(4);
  EXPECT_EQ(WRK_SetData(ctx, 1, moved), 1);
  EXPECT_EQ(WRK_GetData(other, 1), moved);
  DDM_Close(other);
}

TEST(WorkListFull, AFullListRefusesAndWritesNothingPastIt) {
  WPSHandle s = WPS_OpenInMemory(1 << 20);
  DDMContext* ctx = DDM_Open(s);
  WorkList* list = WRK_Open_WorkList(ctx, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(+DAM_GetPageHeader(list)->pageSize, kDataPHBytes + 32);
  int dummy[4];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WRK_AppendData(ctx, &dummy[i]), i + 1);
  EXPECT_EQ(WRK_AppendData(ctx, &dummy[3]), 0);
  EXPECT_EQ(+list->count, 3);
  EXPECT_EQ(WRK_DeleteData(ctx, 1), 1);
  EXPECT_EQ(WRK_AppendData(ctx, &dummy[3]), 1);
  EXPECT_EQ(WRK_EmptyWorkList(ctx), 1);
  EXPECT_EQ(+list->count, 0);
  EXPECT_EQ(WRK_GetData(ctx, 1), nullptr);
  DDM_Close(ctx);
  WPS_Close(s);
}

TEST_F(WorkListTest, AListFromAnEarlierRunIsEmptyWhenOpened) {
  WorkList* list = List();
  auto* slots = reinterpret_cast<WorkListSlot*>(list);
  slots[1] = WorkListSlot{1, 0x7FFFFFF0u};  // a token of no buffer of this run
  slots[2] = WorkListSlot{1, 0x7FFFFFF1u};
  list->count = 2;
  list->capacity = 100000;  // more than the page holds
  DDMContext* fresh = DDM_Open(store);
  // Opening has to drop the stale tokens and bring the capacity back to what the page holds, (808
  // - 8) / 8 = 100.
  WorkList* opened = WRK_Open_WorkList(fresh, 0);
  EXPECT_EQ(+opened->count, 0);
  EXPECT_EQ(+opened->capacity, 100);
  EXPECT_EQ(+slots[1].token, 0u);
  EXPECT_EQ(WRK_AppendData(fresh, Buffer(0)), 1);
  DDM_Close(fresh);
}

struct CornerCatch : WorkListTest {
  char* buffer = nullptr;
  void SetUp() override {
    WorkListTest::SetUp();
    // Table rows are 72 bytes each from byte 16 of the page data, so row 10 starts at byte 736.
    reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 10 * 72)->aptNo = 0;
    // Line 10 is 1 mm wide: the catch reaches 50003 units.
    buffer = Buffer(1);
    SetItem(Item(buffer, 0), 5, 10, 1, FmtXY{0, 0}, FmtXY{1000000, 0});
    Register(buffer, kWorkKindSignal);
  }
  int Catch(FmtXY* p) { return WRK_Edge_Catch(ctx, p); }
};

TEST_F(CornerCatch, APointNearAnEndOrOnTheBodyNearAnEndSnapsToTheEnd) {
  // The first click is 36056 units from the start and the second 41231 from the end, both under
  // 50003. The last lies 60000 off the line, beyond its reach.
  struct Case {
    FmtXY click;
    int caught;
    FmtXY result;
  } cases[] = {
      {{30000, 20000}, 1, {0, 0}},           // within the width of the start
      {{990000, -40000}, 1, {1000000, 0}},   // within the width of the end
      {{150000, 1000}, 1, {0, 0}},           // on the body, 1.5 mm from the start
      {{500000, 1000}, 0, {500000, 1000}},   // on the body, 5 mm from both ends
      {{150000, 60000}, 0, {150000, 60000}}, // beside the line
  };
  for (const Case& c : cases) {
    // The catch writes into its argument, so each case works on a copy; after a miss the point
    // must be unchanged.
    FmtXY p = c.click;
    EXPECT_EQ(Catch(&p), c.caught) << c.click.x << "," << c.click.y;
    EXPECT_EQ(p.x, c.result.x);
    EXPECT_EQ(p.y, c.result.y);
  }
}

TEST_F(CornerCatch, HiddenLevelsAndFigurePlaneSlotsAreNeverCaught) {
  Hide(1);
  FmtXY p{30000, 20000};
  EXPECT_EQ(Catch(&p), 0);
  EXPECT_EQ(p.x, 30000);
  // Showing the level again before changing the kind leaves each miss with one cause; the final
  // catch proves both were undone.
  Put<uint16_t>(Level(1), 16, 0);
  WRK_SetKind(ctx, 1, kWorkKindPlane);
  EXPECT_EQ(Catch(&p), 0);
  WRK_SetKind(ctx, 1, kWorkKindSignal);
  EXPECT_EQ(Catch(&p), 1);
}

TEST_F(CornerCatch, ArcsRunFromStartToEndForType6AndTheOtherWayForType7) {
  char* arcs = Buffer(1);
  char* item = Item(arcs, 0);
  SetItem(item, 6, 10, 1, FmtXY{100000, 5000000}, FmtXY{0, 5100000});
  Put<FmtXY>(item, 52, FmtXY{0, 5000000});
  Put<int32_t>(item, 60, 100000);
  Register(arcs, kWorkKindSignal);
  FmtXY p{86603, 5050000};  // on the arc at 30 degrees
  EXPECT_EQ(Catch(&p), 1);
  EXPECT_EQ(p.x, 100000);
  EXPECT_EQ(p.y, 5000000);
  // The point is 51764 units from the start, beyond the 50003 of an end, so only the arc's body
  // can catch it. Type 6 covers the quarter from 0 to 90 degrees; type 7 runs through the other
  // three quarters and misses it.
  Put<uint16_t>(item, 0, 7);
  p = FmtXY{86603, 5050000};
  EXPECT_EQ(Catch(&p), 0);
}

TEST_F(CornerCatch, WithoutAListTheCatchFails) {
  FmtXY p{30000, 20000};
  EXPECT_EQ(WRK_Edge_Catch(nullptr, &p), 0);
  EXPECT_EQ(WRK_Via_Catch(nullptr, &p), nullptr);
  // The store has 256 bytes past its header, too few for the list's 808.
  WPSHandle tiny = WPS_OpenInMemory(kWpsHeaderBytes + 256);
  DDMContext* small = DDM_Open(tiny);
  tolva::test::MsgBoxScript::AllowAll();
  ASSERT_EQ(WRK_Open_WorkList(small, 0), nullptr);  // no room for the list
  EXPECT_EQ(WRK_Edge_Catch(small, &p), 0);
  EXPECT_EQ(p.x, 30000);
  DDM_Close(small);
  WPS_Close(tiny);
}

TEST_F(CornerCatch, ViasCatchInsideTheirPadOnADisplayedLevel) {
  TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, TVT_Get_TvtViaLayerTbl(Vias()));
  TLV_ViaLayerNoInit(ctx);
  // Level 1 must get via layer 1, the index of the pad size set in apt[1] below.
  ASSERT_EQ(ViaLayerOf(1), 1);
  SetAperture(20, 100000, 0, 0);
  Via(5)->apt[1] = 20;
  char* vias = Buffer(1);
  SetItem(Item(vias, 0), 4, 5, 1, FmtXY{1000000, 1000000}, FmtXY{});
  Register(vias, kWorkKindSignal);
  FmtXY p{1030000, 1020000};
  EXPECT_EQ(WRK_Via_Catch(ctx, &p), reinterpret_cast<WorkItem*>(Item(vias, 0)));
  EXPECT_EQ(p.x, 1000000);
  p = FmtXY{1040000, 1040000};  // inside the square, outside the round pad
  EXPECT_EQ(WRK_Edge_Catch(ctx, &p), 0);
  // Shape 1 is tested with half sizes 50000 by 20000: an offset of (40000, 10000) is inside,
  // (40000, 30000) outside. The edge catch finds vias too.
  SetAperture(20, 100000, 40000, 1);
  p = FmtXY{1040000, 1010000};
  EXPECT_EQ(WRK_Edge_Catch(ctx, &p), 1);
  EXPECT_EQ(p.y, 1000000);
  p = FmtXY{1040000, 1030000};
  EXPECT_EQ(WRK_Via_Catch(ctx, &p), nullptr);
}

}  // namespace
