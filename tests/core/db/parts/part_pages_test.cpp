/*
 * Checks the pages that hold shapes, parts and their pins: how they are allocated and sized, how
 * pins are moved, copied, deleted and counted, and how records are found again. Most tests build a
 * shape or place a part and then read the raw records on the pages. New keys come from counters on
 * the class page, so key values depend on the order of allocation.
 */
#include "core/db/parts/part_pages.h"

#include <gtest/gtest.h>

#include "core/base/geometry/rotation.h"
#include "core/db/parts/parts_internal.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace {

using parts_test::PartsDesign;

TEST_F(PartsDesign, ClassPageIsMadeWithItsDefaultsAndKeptWhenPresent) {
  DataPH* h = PDP_Get_PdpClass();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->dataCode, kPageCodePdpClass);
  const PdpClass* c = PdpRecords<PdpClass>(h);
  EXPECT_EQ(c->nextShapeKey, 0);
  EXPECT_EQ(c->nextPartKey, 0);
  EXPECT_EQ(c->sortOrder, 0);
  EXPECT_EQ(c->made, 1);
  EXPECT_EQ(std::string(c->placedListColumns, 8), std::string("ABS\0\0\0\0\0", 8));
  EXPECT_EQ(std::string(c->partListColumns, 8), std::string("ABSZRMH\0", 8));

  PdpRecords<PdpClass>(h)->nextShapeKey = 7;
  PdpRecords<PdpClass>(h)->sortOrder = 2;
  // A second context on the same store must find the existing class page, so the changed values
  // survive and are not reset to the defaults.
  DDMContext* again = DDM_Open(store);
  ASSERT_EQ(PDP_ModuleInit(again), 1);
  EXPECT_EQ(PDP_Get_PdpClass()->pageNo, h->pageNo);
  EXPECT_EQ(PdpRecords<PdpClass>(PDP_Get_PdpClass())->nextShapeKey, 7);
  EXPECT_EQ(PdpRecords<PdpClass>(PDP_Get_PdpClass())->sortOrder, 2);
  DDM_Close(again);
}

// Shapes and parts count separately: two shapes take 0 and 1, and the first part still gets 0. The
// class holds the next free key, hence 2 and 1 at the end.
TEST_F(PartsDesign, AllocatorsTakeAndIncrementTheClassKeys) {
  DataPH* a = PDP_AllocNewDataArea_Shp();
  DataPH* b = PDP_AllocNewDataArea_Shp();
  DataPH* p = PDP_AllocNewDataArea_Sym();
  ASSERT_TRUE(a && b && p);
  EXPECT_EQ(a->key[3].value, 0);
  EXPECT_EQ(b->key[3].value, 1);
  EXPECT_EQ(p->key[3].value, 0);
  EXPECT_EQ(a->pageSize, 256u);
  EXPECT_EQ(p->pageSize, 300u);
  EXPECT_EQ(a->max, 1);
  EXPECT_EQ(PdpRecords<PdpClass>(PDP_Get_PdpClass())->nextShapeKey, 2);
  EXPECT_EQ(PdpRecords<PdpClass>(PDP_Get_PdpClass())->nextPartKey, 1);
}

// The size starts at 256 and doubles while the count is not strictly below the capacity. Six
// records of 60 bytes would just fill a 512-byte page, so 1024 is taken. Even an empty request for
// 200-byte records needs 512, because 256 has room for none.
TEST_F(PartsDesign, PagesDoubleUntilTheRecordsFitBelowTheCapacity) {
  struct Case {
    int32_t n, recBytes;
    uint32_t size;
    int32_t capacity;
  } cases[] = {{0, 60, 256, 2}, {1, 60, 256, 2}, {2, 60, 512, 6}, {3, 60, 512, 6}, {6, 60, 1024, 15},
               {0, 200, 512, 2}, {1, 200, 512, 2}, {2, 200, 1024, 4}};
  for (const Case& c : cases) {
    DataPH* h = c.recBytes == 60 ? PDP_AllocNewDataArea_Pin(5, c.n) : PDP_AllocNewDataArea_ShpTxt(1, 5, c.n);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pageSize, c.size) << c.n << " of " << c.recBytes;
    EXPECT_EQ(h->max, c.capacity) << c.n << " of " << c.recBytes;
    EXPECT_EQ(h->cnt, 0);
  }
  DataPH* plane = PDP_AllocNewDataArea_ShpPln(2, -1, 5, 5, 1, std::vector<int32_t>{4}.data());
  EXPECT_EQ(plane->pageSize, 1024u);  // 6 + 5 records: 512 bytes hold 10
  EXPECT_EQ(plane->key[0].value, 2);
  EXPECT_EQ(plane->key[2].value, -1);
  EXPECT_EQ(plane->key[3].value, 5);
}

// A quarter turn takes (x, y) to (-y, x), so left and right come from the shape's y range and top
// and bottom from its x range. Top is the larger y.
TEST_F(PartsDesign, SymbolRectIsGivenTopBeforeRight) {
  DataPH* shape = MakeShape("R1", {{1, "1", 0, 0}});
  DataPH* part = Place(shape, "R1", "RES", 1000000, 2000000, MakePlaceFlags(0, 90000));
  const SymbolRec* s = PdpRecords<SymbolRec>(part);
  MinMaxRect ext;
  PDP_ReCalcShpDataMinMax(&ext, ctx, shape->key[3].value);
  // The first corner of a part turned by 90 degrees is (x - min y, y + min x).
  EXPECT_EQ(s->body[0], 1000000 - ext.miny);
  EXPECT_EQ(s->body[1], 2000000 + ext.minx);
  LtrbRect r;
  PDP_GetSymbolRect(&r, part);
  EXPECT_EQ(r.left, 1000000 - ext.maxy);
  EXPECT_EQ(r.top, 2000000 + ext.maxx);
  EXPECT_EQ(r.right, 1000000 - ext.miny);
  EXPECT_EQ(r.bottom, 2000000 + ext.minx);
}

TEST_F(PartsDesign, MirroredMovesSetAndClearBit15OnEveryPin) {
  DataPH* shape = MakeShape("SO8", {{1, "1", -100, 0}, {2, "2", 100, 0}});
  DataPH* part = Place(shape, "U1", "IC", 5000, 0);
  PdpObj pair{part, PDP_GetCripSymUsePinData(part), {}};
  ASSERT_NE(pair.pins, nullptr);
  PdpPlacement plain{0, 0, 0}, mirrored{0, 1, 0};
  // The first pin lies 100 left of the part at 5000, so it goes from 4900 to 5100 when mirrored
  // and back to 4900 afterwards.
  ASSERT_EQ(PDP_SingleSymPinDataMove(&plain, &mirrored, &pair, 0, 0), 1);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(PdpRecords<SymPinRec>(pair.pins)[i].status & kPdpMirrorX);
  EXPECT_EQ(PdpRecords<SymPinRec>(pair.pins)[0].p.pos.x, 5100);  // re-placed about the part's point
  ASSERT_EQ(PDP_SingleSymPinDataMove(&mirrored, &plain, &pair, 0, 0), 1);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(PdpRecords<SymPinRec>(pair.pins)[i].status & kPdpMirrorX);
  EXPECT_EQ(PdpRecords<SymPinRec>(pair.pins)[0].p.pos.x, 4900);
  // Degrees become thousandths above the low byte, where the two mirror flags together give 3; a
  // negative angle is masked to 24 bits.
  EXPECT_EQ(PDP_PlacementWord(PdpPlacement{90.0, 1, 1}), (90000u << 8) | 3u);
  EXPECT_EQ(PDP_PlacementWord(PdpPlacement{-90.0, 0, 0}), (uint32_t(-90000) & 0xFFFFFFu) << 8);
}

TEST_F(PartsDesign, CopyingFourPinsTakesFiveElementNumbers) {
  DataPH* shape = MakeShape("Q4", {{1, "1", 0, 0}, {2, "2", 1, 0}, {3, "3", 2, 0}, {4, "4", 3, 0}});
  DataPH* a = Place(shape, "U1", "IC");
  DataPH* b = PDP_AllocNewDataArea_Sym();
  // A net on the source pin shows that the copy does not take it over but sets both nets to -1.
  PdpRecords<SymPinRec>(PDP_GetCripSymUsePinData(a))[0].lgNet = 9;
  TZMC_TestSetElementCounter(100);
  // The target has no pin page yet; the copy allocates one under the target part's key.
  PdpObj from{a, PDP_GetCripSymUsePinData(a), {}}, to{b, nullptr, {}};
  ASSERT_EQ(PDP_SingleSymPinDataCopy(&from, &to, 10, 20), 1);
  ASSERT_NE(to.pins, nullptr);
  EXPECT_EQ(to.pins->key[3].value, b->key[3].value);
  EXPECT_EQ(to.pins->cnt, 4);
  for (int i = 0; i < 4; ++i) {
    const SymPinRec& p = PdpRecords<SymPinRec>(to.pins)[i];
    EXPECT_EQ(p.elementNo, 101 + i);
    EXPECT_EQ(p.p.pos.x, PdpRecords<SymPinRec>(from.pins)[i].p.pos.x + 10);
    EXPECT_EQ(p.lgNet, -1);
    EXPECT_EQ(p.phNet, -1);
  }
  // With the counter at 100 the pins get 101 to 104 and 105 goes to no pin, so the next request
  // returns 106.
  int32_t next = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &next, 1);
  EXPECT_EQ(next, 106);  // five were taken
}

// A first argument of 1 sets the deleted mark and 0 clears it, with the records left in place.
// Counts leave out marked records.
TEST_F(PartsDesign, PinDeletionAndCountsSkipDeletedRecords) {
  DataPH* shape = MakeShape("D2", {{1, "A", 0, 0}, {2, "K", 1, 0}});
  DataPH* part = Place(shape, "D1", "DIODE");
  PDP_CripSymPinDataDelete(1, part);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(PdpRecords<SymPinRec>(PDP_GetCripSymUsePinData(part))[i].status & kPdpDeleted);
  PDP_CripSymPinDataDelete(0, part);
  EXPECT_FALSE(PdpRecords<SymPinRec>(PDP_GetCripSymUsePinData(part))[1].status & kPdpDeleted);
  int32_t key = shape->key[3].value;
  EXPECT_EQ(PDP_GetShpViaCount(key), 2);
  PdpRecords<QNFigRec>(PDP_GetShapeUseViaData(shape))[0].status |= kPdpDeleted;
  EXPECT_EQ(PDP_GetShpViaCount(key), 1);
  EXPECT_EQ(PDP_GetShpLinCount(key), 1);
  EXPECT_EQ(PDP_GetShpTxtCount(key), 0);
  EXPECT_NE(PDV_GetPinFromName(PDP_GetCripSymUsePinData(part), "K"), nullptr);
  EXPECT_EQ(PDV_GetPinFromName(PDP_GetCripSymUsePinData(part), "k"), nullptr);
}

// Trailing blanks are ignored too, but a mere prefix is no match. A miss overwrites the key with
// -1.
TEST_F(PartsDesign, LoadedShapesAreFoundByNameWithoutRegardToCase) {
  DataPH* shape = MakeShape("QFP44", {});
  int32_t key = 99;
  EXPECT_EQ(PDP_SameShapeUseCheck("qfp44  ", &key), shape);
  EXPECT_EQ(key, shape->key[3].value);
  EXPECT_EQ(PDP_SameShapeUseCheck("QFP4", &key), nullptr);
  EXPECT_EQ(key, -1);
}

// Only records 0 and 3 qualify: record 1 lacks the pad bit and record 2 is deleted. The index
// carries the position from one call to the next. The line that MakeShape adds has pin number -1
// and cannot match.
TEST_F(PartsDesign, PinNumberWalksVisitPadElementsOfOnePin) {
  DataPH* shape = MakeShape("W", {});
  int32_t key = shape->key[3].value;
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(2, key, 4);
  const struct { uint32_t status; int16_t pin; } recs[] = {
      {kPdpPinPad, 3}, {0, 3}, {kPdpPinPad | kPdpDeleted, 3}, {kPdpPinPad, 3}};
  for (const auto& r : recs) {
    QNFigRec& q = PdpRecords<QNFigRec>(lines)[lines->cnt++];
    q = QNFigRec{};
    q.status = r.status;
    q.pinNo = r.pin;
  }
  int32_t index = -1;
  EXPECT_EQ(PDP_GetFirstShpLinData_PinNo(key, 3, &index), lines);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(PDP_GetNextShpLinData_PinNo(key, 3, &index), lines);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(PDP_GetNextShpLinData_PinNo(key, 3, &index), nullptr);
}

}  // namespace
