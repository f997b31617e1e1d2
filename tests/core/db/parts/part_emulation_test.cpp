/*
 * Checks that part records and their second form, the SymPlace, SymPin and ShapeInfo pages, stay
 * in step. Tests either use Place, which leaves a part already emulated, or make the record and
 * pins by hand and run the emulation themselves. The second form is then found through the part
 * record's key. Parts of one shape share its index page and parts of one type share its ShapeInfo,
 * so deleting or renaming one part must not disturb the others. MarksOf gathers the deletion marks
 * of both forms for comparison.
 */
#include "core/db/parts/part_emulation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/parts/parts_internal.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace {

using parts_test::PartsDesign;

// One flag for each place that holds a deletion mark; the default comparison lets a test check all
// five at once.
struct Marks {
  bool symbol, place, info, pins, symPins;
  bool operator==(const Marks&) const = default;
};

// Every deletion mark of a part, in both forms.
Marks MarksOf(DDMContext* ctx, DataPH* part) {
  // Needs a part that has been emulated, since the place and its ShapeInfo page are used without a
  // check.
  SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
  auto* info = static_cast<ShapeInfo*>(DAM_GetPage(ctx->dam, place->shapeInfoPage));
  // Both start true and are and-ed over the pins, so they stay true only if every pin is marked. A
  // part with some pins marked reads as false, and a part with no pins as true.
  bool pins = true, symPins = true;
  ForEachPartPage(ctx, place, kPageCodeSymPinRec, [&](void* p) {
    DataPH* h = DAM_GetPageHeader(p);
    for (int i = 0; i < h->cnt; ++i) pins = pins && (PdpRecords<SymPinRec>(h)[i].status & kPdpDeleted);
  });
  ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* p) { ForEachSymPin(p, [&](SymPin* s) { symPins = symPins && (s->status & 1); }); });
  return {bool(PdpRecords<SymbolRec>(part)->head & kPdpDeleted), bool(place->flags & kSymPlaceDeleted),
          bool(info->flags & kPdpIndexDeleted), pins, symPins};
}

TEST_F(PartsDesign, PadsOfOnePinMakeOneSymPinAndEveryPadARow) {
  // Two pads on pin 1, one on pin 2 and one with pin number -1, which belongs to no pin.
  DataPH* shape = MakeShape("SOT", {{1, "1", 0, 0}, {1, "1", 10, 0}, {2, "2", 20, 0}, {-1, "", 30, 0}});
  TZMC_TestSetElementCounter(500);
  DataPH* part = Place(shape, "Q1", "NPN", 1000, 0);
  SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
  ASSERT_NE(place, nullptr);
  void* symPins = DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin);
  ASSERT_NE(symPins, nullptr);
  std::vector<SymPin> pins;
  ForEachSymPin(symPins, [&](SymPin* p) { pins.push_back(*p); });
  // Four pads give two SymPins: the second pad of pin 1 adds none, nor does the pad without a pin.
  ASSERT_EQ(pins.size(), 2u);
  EXPECT_EQ(pins[0].pinNo, 1);
  EXPECT_EQ(pins[0].x, 1000);  // the first pad of pin 1
  EXPECT_EQ(pins[1].pinNo, 2);
  EXPECT_EQ(pins[1].x, 1020);
  EXPECT_STREQ(pins[1].pinName, "2");
  EXPECT_EQ(pins[1].length, 78);
  EXPECT_EQ(pins[1].elementNo, pins[0].elementNo + 1);
  auto* info = DDM_GetSLIBShapeInfo_name(ctx, "NPN");
  ASSERT_NE(info, nullptr);
  // The part type counts pads instead, one row each in pad order, including the repeated pin and
  // the -1.
  ASSERT_EQ(info->pinCount, 4);
  const int16_t rows[] = {1, 1, 2, -1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ShapeInfoRows(info)[i].pinNo, rows[i]);
  EXPECT_EQ(info->flags2, 6u);
  // The part type and the place both name the same shape index page, so a shape can be reached
  // from either.
  EXPECT_EQ(info->links[0].page, place->shapeIndexPage);
  EXPECT_EQ(place->shapeInfoPage, DDM_GetPageNo(ctx, info));
  // The page list: the shape's line page, the SymPin page, the pin page (no pad page).
  ASSERT_EQ(place->count, 3);
  EXPECT_EQ(SymPageAt(place, 0), PdpFirstKeyPage(kKindShapeLine, shape->key[3].value)->pageNo);
  EXPECT_EQ(SymPageAt(place, 1), DDM_GetPageNo(ctx, symPins));
  EXPECT_EQ(SymPageAt(place, 2), PDP_GetCripSymUsePinData(part)->pageNo);
  EXPECT_EQ(place->partRecordPage, part->pageNo);
  EXPECT_EQ(place->originX, 1000);
  EXPECT_STREQ(place->assignName, "Q1");
}

TEST_F(PartsDesign, EmulatingTwiceMakesNoSecondPartPage) {
  DataPH* shape = MakeShape("R", {{1, "1", 0, 0}, {2, "2", 1, 0}});
  DataPH* part = Place(shape, "R1", "RES");
  int32_t before = DDM_Open_PCBInfData(ctx)->lists[0].count;
  // Place has emulated the part already, so this second run must find the existing place and bring
  // it up to date.
  ASSERT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
  EXPECT_EQ(DDM_Open_PCBInfData(ctx)->lists[0].count, before);
  // The pin rows are rewritten rather than appended; otherwise there would be four.
  EXPECT_EQ(DDM_GetSLIBShapeInfo_name(ctx, "RES")->pinCount, 2);
}

TEST_F(PartsDesign, TwoPartsOfOneShapeShareItsIndexPage) {
  DataPH* shape = MakeShape("C0603", {{1, "1", 0, 0}, {2, "2", 1, 0}});
  DataPH* a = Place(shape, "C1", "CAP");
  DataPH* b = Place(shape, "C2", "CAP");
  // Both parts use one shape, so the index list holds a single page after two placements.
  EXPECT_EQ(DDM_SLIB_GetCount(ctx, 0), 1);
  SymPlace* pa = DDM_GetSymSymPlace_groupQN(ctx, a->key[3].value);
  SymPlace* pb = DDM_GetSymSymPlace_groupQN(ctx, b->key[3].value);
  EXPECT_EQ(pa->shapeIndexPage, pb->shapeIndexPage);
  EXPECT_EQ(pa->shapeInfoPage, pb->shapeInfoPage);
  // The shape's line page is listed by both places, so a change to it shows in both parts.
  EXPECT_EQ(SymPageAt(pa, 0), SymPageAt(pb, 0));
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(dam(), pa->shapeIndexPage));
  // Shape and index refer to each other, the shape by the index's element number and the index by
  // the shape's page number.
  EXPECT_EQ(PdpRecords<ShapeRec>(shape)->indexElementNo, index->elementNo);
  EXPECT_EQ(index->shapePage, shape->pageNo);
  EXPECT_EQ(index->count, 2);  // pad page, line page
}

TEST_F(PartsDesign, DeleteAndUndeleteRestoreEveryMark) {
  DataPH* shape = MakeShape("D", {{1, "A", 0, 0}, {2, "K", 1, 0}});
  DataPH* part = Place(shape, "D1", "DIODE");
  Marks none{false, false, false, false, false}, all{true, true, true, true, true};
  EXPECT_EQ(MarksOf(ctx, part), none);
  // The last argument chooses the direction: 1 sets the marks in both forms, 0 clears them.
  DDM_SymbolDeleteQN(ctx, part, 1);
  EXPECT_EQ(MarksOf(ctx, part), all);
  DDM_SymbolDeleteQN(ctx, part, 0);
  EXPECT_EQ(MarksOf(ctx, part), none);
  // A null part is accepted and reported with 0.
  EXPECT_EQ(DDM_SymbolDeleteQN(ctx, nullptr, 1), 0);
}

TEST_F(PartsDesign, APartTypeStaysLiveWhileAnotherPartUsesIt) {
  DataPH* shape = MakeShape("D", {{1, "A", 0, 0}});
  DataPH* a = Place(shape, "D1", "DIODE");
  DataPH* b = Place(shape, "D2", "DIODE");
  // The second part still uses DIODE, so the type's own mark stays clear and the type can still be
  // found by name.
  DDM_SymbolDeleteQN(ctx, a, 1);
  EXPECT_FALSE(MarksOf(ctx, a).info);
  EXPECT_NE(DDM_GetSLIBShapeInfo_name(ctx, "DIODE"), nullptr);
  // This was the last live part of the type, so now the type is marked as well.
  DDM_SymbolDeleteQN(ctx, b, 1);
  EXPECT_TRUE(MarksOf(ctx, b).info);
  DDM_SymbolDeleteQN(ctx, a, 0);  // undeleting clears the shared mark again
  EXPECT_FALSE(MarksOf(ctx, a).info);
}

TEST_F(PartsDesign, WholeDesignEmulationCarriesDeletionAndNetsArePassedBack) {
  DataPH* shape = MakeShape("SW", {{1, "1", 0, 0}, {2, "2", 1, 0}});
  DataPH* a = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, a, shape, "SWITCH", "S1", 0, 0, 0, kPdpSideFront);
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, a, shape, 0, 0, 0);
  // Set before the emulation runs, so the net reaches the second form, where the lookup by part
  // name and pin number finds it.
  PdpRecords<SymPinRec>(pins)[1].phNet = 17;
  DataPH* b = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, b, shape, "SWITCH", "S2", 0, 0, 0, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, b, shape, 0, 0, 0);
  // Marked in the part record alone; the emulation has to carry the mark over to the new place.
  PdpRecords<SymbolRec>(b)->head |= kPdpDeleted;
  ASSERT_EQ(DDM_SymAndShpEmulationQN(ctx), 1);
  EXPECT_EQ(DDM_Open_PCBInfData(ctx)->lists[0].count, 2);
  EXPECT_TRUE(MarksOf(ctx, b).place);
  EXPECT_FALSE(MarksOf(ctx, a).place);
  EXPECT_EQ(SearchNetnameFromPin(ctx, "S1", 2), 17);
  // Two results for failure: -1 when the part exists but lacks the pin, 0 when no live part has
  // the name.
  EXPECT_EQ(SearchNetnameFromPin(ctx, "S1", 9), -1);
  EXPECT_EQ(SearchNetnameFromPin(ctx, "S2", 2), 0);  // deleted parts are passed over
  EXPECT_EQ(SearchNetnameFromPin(ctx, "S9", 1), 0);

  // Only the part record is changed from here on. The place keeps its old origin, placement and
  // name until the update call copies them.
  PdpRecords<SymbolRec>(a)->x = 777;
  PdpRecords<SymbolRec>(a)->placement = MakePlaceFlags(1, 90000);
  std::strcpy(PdpRecords<SymbolRec>(a)->assignName, "S10");
  ASSERT_EQ(DDM_SymPlaceUpdateFromQN(ctx), 1);
  SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, a->key[3].value);
  EXPECT_EQ(place->originX, 777);
  EXPECT_EQ(place->placement, MakePlaceFlags(1, 90000));
  EXPECT_STREQ(place->assignName, "S10");
  // The body's corners are copied as well, not only the fields changed above.
  EXPECT_EQ(place->corners[0][0], PdpRecords<SymbolRec>(a)->body[0]);
}

TEST_F(PartsDesign, CountedEmulationTakesElementNumbersFromTheCaller) {
  DataPH* shape = MakeShape("T", {{1, "1", 0, 0}, {2, "2", 1, 0}, {3, "3", 2, 0}});
  // Made by hand instead of with Place, so that no SymPlace exists yet and the numbers come from
  // the counter given.
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, shape, "T", "T1", 0, 0, 0, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, part, shape, 0, 0, 0);
  int32_t counter = 9000;
  ASSERT_EQ(DDM_OneSymPlaceEmulationQN(ctx, part, &counter), 1);
  // The counter holds the next free number: 9000 to 9002 are used and 9003 is left for the next
  // call. The design's own counter is raised first, so it holds the last number used.
  EXPECT_EQ(counter, 9003);
  SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
  std::vector<int32_t> numbers;
  ForEachSymPin(DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin), [&](SymPin* p) { numbers.push_back(p->elementNo); });
  EXPECT_EQ(numbers, (std::vector<int32_t>{9000, 9001, 9002}));
}

// After a load the part records are what counts: a renamed part gets a part
// type of its new name, and a type takes the pins its record has now.
TEST_F(PartsDesign, PartTypesAreBroughtUpToDateWithThePartRecords) {
  DataPH* shape = MakeShape("SOT", {{1, "B", 0, 0}, {2, "C", 10, 0}});
  DataPH* q1 = Place(shape, "Q1", "NPN");
  DataPH* q2 = Place(shape, "Q2", "NPN");
  // Kept so that both places can be looked up again after the update.
  const int32_t key1 = q1->key[3].value, key2 = q2->key[3].value;
  DataPH* pins = PdpFirstKeyPage(kKindSymPin, key2);
  ASSERT_NE(pins, nullptr);
  // Two bytes, to copy the terminator along with the letter; the next line copies four for the
  // same reason.
  std::memcpy(PdpRecords<SymPinRec>(pins)[1].u.via.name, "E", 2);
  // Only the record of Q1 is renamed. Its place still points to the NPN type until the update
  // runs.
  std::memcpy(PdpRecords<SymbolRec>(q1)->partName, "PNP", 4);

  EXPECT_EQ(DDM_AllSymInfDataUpdate(ctx, nullptr), 1);
  ShapeInfo* pnp = DDM_GetSLIBShapeInfo_name(ctx, "PNP");
  ShapeInfo* npn = DDM_GetSLIBShapeInfo_name(ctx, "NPN");
  ASSERT_NE(pnp, nullptr);
  ASSERT_NE(npn, nullptr);
  // Q1 moves to a type page made for the new name, while Q2 stays with NPN.
  EXPECT_EQ(DDM_GetSymSymPlace_groupQN(ctx, key1)->shapeInfoPage, DAM_GetPageNo(ctx->dam, pnp));
  EXPECT_EQ(DDM_GetSymSymPlace_groupQN(ctx, key2)->shapeInfoPage, DAM_GetPageNo(ctx->dam, npn));
  ASSERT_EQ(npn->pinCount, 2);
  // Q2 is the part still using NPN, so the type takes its renamed pin. The pin number 2 is
  // unchanged.
  EXPECT_STREQ(ShapeInfoRows(npn)[1].pinName, "E");
  EXPECT_EQ(ShapeInfoRows(npn)[1].pinNo, 2);
  // The new type is filled from the pins of Q1, whose second pin is still "C"; the change made to
  // Q2 must not reach it.
  EXPECT_STREQ(ShapeInfoRows(pnp)[1].pinName, "C");
}

}  // namespace
