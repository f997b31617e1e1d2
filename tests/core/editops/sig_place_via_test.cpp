/*
 * Checks how a via gets its number and its place in the route buffer. Outside the defined-via mode
 * the active row is used if it has pads on both levels and its drill spans them; in that mode a
 * row is realised from the active defined via and the attempt is announced. The outcome comes back
 * through result, and a refused via leaves the buffer count unchanged. Most tests set the mode
 * first, then call Add, which connects the given level with the active one.
 */
#include "core/editops/sig_place_via.h"

#include <gtest/gtest.h>

#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "tests/core/editops/route_buffer_fixture.h"

namespace {

using route_board::Bytes;
using route_board::Head;
using route_board::ReportHead;

// Pads of 1000 (aperture 100); holes of 300: 6 layers 1-2, 7 layers 3-4.
// Rows: 11 (1-2) and 12 (3-4) with pads on every via layer, 13 (1-2) with
// a pad on via layer 1 only, 14 without drill, 15 a through drill.
struct PlaceVia : route_board::BufferBoard {
  // Starts at a value no test expects, so a call that leaves it unwritten shows up.
  int result = 99;
  void SetUp() override {
    BufferBoard::SetUp();
    SetAperture(100, 1000, 1000, 0, 0);
    SetHole(6, 300, 300, 1, 2);
    SetHole(7, 300, 300, 3, 4);
    Row(11, 6, {100, 100, 100, 100});
    Row(12, 7, {100, 100, 100, 100});
    Row(13, 6, {100});
    Row(14, 0, {100, 100, 100, 100});
    Row(15, 1, {100, 100, 100, 100});
    Reports();
  }
  void Row(int32_t viaNo, int32_t drill, std::vector<uint32_t> pads) {
    Via(viaNo)->drlNo = drill;
    // Via layers count from 1, so pads[0] goes to apt[1] and entry 0 is left alone.
    for (size_t v = 0; v < pads.size(); ++v) Via(viaNo)->apt[v + 1] = pads[v];
  }
  // Outside the defined-via mode with the active via row and active level.
  void Plain(int32_t viaNo, int16_t active) {
    tables2_test::Put<int32_t>(defVias, 4, 0);
    TVT_Set_ActiveQNViaNo(Vias(), viaNo);
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), active);
  }
  void Add(int16_t level, FmtXY at, int32_t net = 1, int objCheck = 0) {
    SigPlaceTmp* moved = DDM_SigPlace_TmpAddVia(ctx, view, b, level, at.x, at.y, net, 0, objCheck, &result, 0);
    ASSERT_NE(moved, nullptr);
    b = moved;
  }
};

// Row 13 has a pad on via layer 1 but none on layer 2, so going from level 1 to level 2 fails, and
// nothing is painted.
TEST_F(PlaceVia, TheActiveRowNeedsAPadOnBothLevels) {
  Plain(13, 2);
  Add(1, {0, 0});
  EXPECT_EQ(result, kPlaceViaNoPad);
  EXPECT_EQ(b->count, 0);
  EXPECT_TRUE(port.Paints().empty());
  Plain(11, 2);
  Add(1, {0, 0});
  EXPECT_EQ(result, 0);
  ASSERT_EQ(b->count, 1);
  const SigPlaceTmpItem& it = SigPlaceTmpItems(b)[0];
  EXPECT_EQ(it.type, kPlaceItemVia);
  EXPECT_EQ(it.number, 11);
  EXPECT_EQ(it.net, 1);
  // The item holds level 0 although level 1 was passed in.
  EXPECT_EQ(it.level, 0);
  EXPECT_EQ(it.physNet, 0);
  EXPECT_EQ(it.u.via.x, 0);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, kPageCodeSigVia);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PlaceVia, ABlindDrillMustSpanBothLevels) {
  // Row 11 has pads on all four via layers, so the pad test passes and the drill is what refuses
  // it.
  Plain(11, 3);  // layers 1-2, from level 1 to level 3
  Add(1, {0, 0});
  EXPECT_EQ(result, kPlaceViaSpan);
  EXPECT_EQ(b->count, 0);
  // The order of the two levels does not matter, and both must lie within the drill's layers: row
  // 12 spans 3 to 4, so 2 to 3 fails.
  struct Case {
    int32_t viaNo;
    int16_t a, b;
    int want;
  } cases[] = {{11, 1, 2, 1}, {11, 2, 1, 1}, {11, 1, 3, 0}, {12, 3, 4, 1}, {12, 2, 3, 0},
               {14, 1, 4, 1},  // no drill
               {15, 1, 4, 1},  // a through drill
               {0, 1, 2, 0},   {1 << 20, 1, 2, 0}};  // no number, no row
  for (const Case& c : cases)
    EXPECT_EQ(DDM_SigPlace_ViaHoleSpanCheck(ctx, c.viaNo, c.a, c.b), c.want) << c.viaNo << " " << c.a << c.b;
}

TEST_F(PlaceVia, AnExplicitNumberIsTakenUnchecked) {
  SigPlaceTmpItem it;
  // Row 13 would fail the pad test between levels 1 and 2, yet a number given by the caller skips
  // the lookup. Passing 0 instead asks for one.
  DDM_SigPlace_MakeTmpVia(&it, ctx, 1, 5, 6, 3, 0, 13, 1, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(it.number, 13);
  EXPECT_TRUE(Reports().empty());
}

// The sign of the result carries the verdict: -12 refuses the via, while 12 reports the neighbour
// on the other span and still appends. The centres are 500 apart with pads of 1000, so they
// overlap.
TEST_F(PlaceVia, TheObjectCheckRefusesASameNetViaOnTheSameSpanOnly) {
  Via(1, 11, 500, 0);
  Plain(11, 2);
  Add(1, {0, 0}, 1, 1);
  EXPECT_EQ(result, -12);
  EXPECT_EQ(b->count, 0);
  Plain(12, 4);
  Add(3, {0, 0}, 1, 1);
  EXPECT_EQ(result, 12);
  EXPECT_EQ(b->count, 1);
}

TEST_F(PlaceVia, WithoutTheObjectCheckAViaOnAnotherNetsPinIsAppended) {
  PartPin1({15, 0, 0, 2, 5});
  Plain(11, 2);
  Add(1, {0, 0}, 1, 1);
  EXPECT_EQ(result, -11);
  Add(1, {0, 0}, 1, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 1);
}

TEST_F(PlaceVia, TheDefinedViaIsRealisedBetweenTheLevelsAndAnnounced) {
  TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  Add(1, {300, 400}, 7);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(b->count, 1);
  const int32_t viaNo = SigPlaceTmpItems(b)[0].number;
  EXPECT_GE(viaNo, 1024);
  EXPECT_EQ(Kind(viaNo, 1), Kind(viaNo, 2));  // connected on both levels
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  // The values after the net include the two levels, 1 and 2, and a last 1 for success. The
  // payload is just the point.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 2, 7, 1, 1, 2, 1}));
  const FmtXY p{300, 400};
  EXPECT_EQ(r[0].payload, Bytes(p));
}

TEST_F(PlaceVia, WithoutAnActiveDefinedViaThereIsNoNumber) {
  TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 0);
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  Add(1, {0, 0});
  EXPECT_EQ(result, kPlaceViaNoNumber);
  EXPECT_EQ(b->count, 0);
}

TEST_F(PlaceVia, TheTwoLevelMakerAnnouncesAlsoAFailedRealisation) {
  TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
  // All four apertures of level 3 are cleared, so the realisation finds no pad whichever it picks.
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 3, k, 0);  // no pad on level 3
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpVia2(&it, ctx, 10, 20, 7, 0, 0, 1, 3, &result);
  EXPECT_EQ(result, kPlaceViaNoPad);
  EXPECT_EQ(it.number, -1);
  auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 2, 7, 1, 1, 3, 0}));
  // The single-level maker announces only a realisation that worked.
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 3);
  DDM_SigPlace_MakeTmpVia(&it, ctx, 1, 10, 20, 7, 0, 0, 1, &result);
  EXPECT_EQ(result, kPlaceViaNoPad);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(PlaceVia, TheTwoLevelAppendUsesTheLayersOfItsLevels) {
  // The active level is 1 on purpose. If the call used it in place of its second level, row 13
  // would pass with its pad on layer 1.
  Plain(13, 1);
  SigPlaceTmp* moved = DDM_SigPlace_TmpAddVia2(ctx, view, b, 1, 2, 0, 0, 1, 0, 0, &result, 0);
  EXPECT_EQ(moved, b);
  EXPECT_EQ(result, kPlaceViaNoPad);
  Plain(11, 1);
  b = DDM_SigPlace_TmpAddVia2(ctx, view, b, 1, 2, 0, 0, 1, 0, 0, &result, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 1);
}

}  // namespace
