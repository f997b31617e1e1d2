/*
 * Checks how DDM_SetViaNewViaNo finds a via table row for a via. The call starts from a defined
 * via and the lines ending at the via's point, chooses a drill covering the layers they reach,
 * builds the aperture words, and then shares a row with the same data or adds one. Lines, drills
 * and apertures must therefore be in place before the call. The last tests cover which rows
 * DDM_TVT_ViaUseCheck frees and the defined via a figure via gets from its row.
 */
#include "core/tables/via_numbers.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/tables/via_record_walk_internal.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

using via_board::Apt;
using tables2_test::Put;

struct ViaNumbers : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
  }
  // A via of net 1 at (x, 0) with lines ending there on the given levels,
  // renumbered for defined via d; the result and the via's number.
  std::pair<int, int32_t> ViaWithLines(int32_t d, std::initializer_list<int16_t> lineLevels, int32_t x = 0,
                                       int32_t start = 5) {
    // The far ends lie 50000 away, so just the near ends touch the via; callers space x by much
    // more than that to keep one case's lines off the next via.
    for (int16_t l : lineLevels) Line(1, l, x, 0, x + 50000, 0);
    SigVia* v = Via(1, start, x, 0);
    // With d zero the defined via is read from the via's current row. The 0 after d is the
    // fallback number, which writes nothing when zero.
    int r = DDM_SetViaNewViaNo(ctx, 1, v, d, 0, 0, 1, 1);
    return {r, v->viaNo};
  }
};

TEST_F(ViaNumbers, ThroughHoleConnectsTheLayersItsLinesReachAndSharesTheRow) {
  auto [r, no] = ViaWithLines(1, {1, 4});
  ASSERT_EQ(r, 1);
  ASSERT_GE(no, kViaFirstGenerated);
  EXPECT_EQ(+Via(no)->drlNo, 1);
  EXPECT_EQ(+Via(no)->defViaNo, 1);
  // Layers 1 and 4, where lines end, get the connected kind 2; layers 2 and 3 get the unconnected
  // kind 1 and its aperture.
  EXPECT_EQ(Word(no, 1), TVT_MakeAptNo(0, 2, Apt(1, 1)));
  EXPECT_EQ(Word(no, 2), TVT_MakeAptNo(0, 1, Apt(2, 0)));
  EXPECT_EQ(Word(no, 3), TVT_MakeAptNo(0, 1, Apt(3, 0)));
  EXPECT_EQ(Word(no, 4), TVT_MakeAptNo(0, 2, Apt(4, 1)));
  // The same needs at another point give the same words, so the row already made is found again
  // instead of a second one being added.
  auto [r2, no2] = ViaWithLines(1, {1, 4}, 500000);
  EXPECT_EQ(r2, 1);
  EXPECT_EQ(no2, no);
}

TEST_F(ViaNumbers, OneLayerWithoutAFirstCandidateNeedsNoDrill) {
  // Drill 0 as first candidate means no hole. It is accepted here because the lines reach a single
  // layer, so nothing has to be joined.
  SetDrills(1, {0, 1});
  auto [r, no] = ViaWithLines(1, {2});
  ASSERT_EQ(r, 1);
  EXPECT_EQ(+Via(no)->drlNo, 0);
  EXPECT_EQ(Kind(no, 1), 1u);
  EXPECT_EQ(Kind(no, 2), 2u);
  EXPECT_EQ(Kind(no, 3), 1u);
  EXPECT_EQ(Kind(no, 4), 1u);
}

TEST_F(ViaNumbers, TheFirstCandidateCoveringTheSpanIsTaken) {
  // The cases show drill 2 reaching layers 1 to 2 and drill 3 layers 1 to 4, so lines on 1 and 3
  // pass over drill 2 and take 3.
  SetDrills(2, {2, 3});
  SetDrills(3, {4});
  struct Case {
    int32_t d;
    std::initializer_list<int16_t> lines;
    int result;
    int32_t drill;  // 0: the via keeps its number
  } cases[] = {{2, {1, 2}, 1, 2}, {2, {1, 3}, 1, 3}, {2, {3, 4}, 1, 3}, {3, {1, 4}, 0, 0}};
  int32_t x = 0;
  for (const Case& c : cases) {
    x += 1000000;
    auto [r, no] = ViaWithLines(c.d, c.lines, x);
    EXPECT_EQ(r, c.result) << c.d << " at " << x;
    if (c.drill == 0) {
      EXPECT_EQ(no, 5);
    } else {
      EXPECT_EQ(+Via(no)->drlNo, c.drill) << c.d << " at " << x;
    }
  }
}

TEST_F(ViaNumbers, ANegativeLevelTakesTheThermalPadOnlyWhenItsDefinedViaLevelIsNamed) {
  SetNegative(4);
  auto [r, no] = ViaWithLines(1, {1, 4});
  ASSERT_EQ(r, 1);
  EXPECT_EQ(Kind(no, 4), 2u);
  NameDefViaLevel(4, "GND");
  auto [r2, no2] = ViaWithLines(1, {1, 4}, 700000);
  ASSERT_EQ(r2, 1);
  EXPECT_EQ(Word(no2, 4), TVT_MakeAptNo(0, 4, Apt(4, 3)));
}

TEST_F(ViaNumbers, AFixedConnectedWordWithoutItsApertureRefusesAndLeavesTheVia) {
  QNViaTblRec row{};
  row.defViaNo = 1;
  row.apt[2] = TVT_MakeAptNo(1, 2, 99);
  int32_t start = TVT_AddViaTblRec(ctx, &row);
  // Takes away the connected aperture that the fixed word above calls for; the refusal is -1,
  // distinct from the 0 when no drill covers the span.
  SetDefViaApt(1, 2, 1, 0);
  auto [r, no] = ViaWithLines(0, {1, 4}, 0, start);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(no, start);
}

TEST_F(ViaNumbers, TheLevelArgumentKeepsItsConnectedPadOnASharedViaLayer) {
  SetLevel(5, 2, 2);  // a second level on layer 2: the same via layer, visited later
  Rebuild();
  ASSERT_EQ(ViaLayerOf(5), ViaLayerOf(2));
  // No line ends on layer 2, so its connected pad comes from the level argument alone; level 5,
  // visited later, must not turn it back to unconnected.
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 4, 0, 0, 9000, 0);
  SigVia* v = Via(1, 5, 0, 0);
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 1, 0, 2, 1, 1), 1);
  EXPECT_EQ(Word(v->viaNo, ViaLayerOf(2)), TVT_MakeAptNo(0, 2, Apt(2, 1)));
}

TEST_F(ViaNumbers, WithoutADefinedViaTheFallbackIsWrittenAndNothingIsDone) {
  SigVia* v = Via(1, 5, 0, 0);
  EXPECT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 0, 7, 0, 1, 1), 0);
  EXPECT_EQ(v->viaNo, 7);
  EXPECT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(v->viaNo, 7);
}

TEST_F(ViaNumbers, NumbersNoRowHoldsReadAsEmptyRows) {
  SigVia* v = Via(1, 99999, 0, 0);
  EXPECT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 0, 0, 0, 1, 1), 0);  // no row: no defined via
  EXPECT_EQ(v->viaNo, 99999);
  SetDrills(1, {77, 1});  // a drill no hole row holds is passed over
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 2, 0, 0, 9000, 0);
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(+Via(v->viaNo)->drlNo, 1);
  EXPECT_EQ(Word(v->viaNo, 1), TVT_MakeAptNo(0, 2, Apt(1, 1)));
}

TEST_F(ViaNumbers, ARatsLevelGetsTheFixedConnectedFirstLand) {
  SetLevel(6, 6, 14);
  Rebuild();
  int v6 = ViaLayerOf(6);
  ASSERT_GT(v6, 0);
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 2, 0, 0, 9000, 0);
  SigVia* v = Via(1, 5, 0, 0);
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, v, 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(Word(v->viaNo, v6), TVT_MakeAptNo(1, 2, 1));
  SetAperture(1, 0, 0);  // no usable land: aperture 0, never an all-ones number
  SigVia* w = Via(1, 5, 0, 0);
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, w, 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(Word(w->viaNo, v6), TVT_MakeAptNo(1, 2, 0));
}

TEST_F(ViaNumbers, MarkedLinePointsCountOnlyWithoutTheSkipFlag) {
  Line(1, 1, 0, 0, 9000, 0, kSigPtMarkInUse);
  Line(1, 4, 0, 0, 9000, 0);
  SigVia* a = Via(1, 5, 0, 0);
  SigVia* b = Via(1, 5, 0, 0);
  // Both vias sit on the same point and differ just in the last argument: 0 counts the marked line
  // on level 1, 1 skips it.
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, a, 1, 0, 0, 1, 0), 1);
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, b, 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(Kind(a->viaNo, 1), 2u);
  EXPECT_EQ(Kind(b->viaNo, 1), 1u);
}

TEST_F(ViaNumbers, UseCheckKeepsRowsASignalViaAPinOrAFigureViaUsesAndFreesTheRest) {
  QNViaTblRec row{};
  row.defViaNo = 1;
  row.drlNo = 1;
  int32_t rows[4];
  for (int i = 0; i < 4; ++i) {
    // A nonzero word in each row lets the last check see that freeing wipes it.
    row.apt[1] = uint32_t(i + 1);
    rows[i] = TVT_AddViaTblRec(ctx, &row);
  }
  Via(1, rows[0], 0, 0);
  SigVia* gone = Via(1, rows[3], 0, 0);
  gone->status |= kSigStsDeleted;
  QNFigRec deleted = Pin(rows[3], 0, 0, 1);
  deleted.status = kFigDeleted;
  Part({Pin(rows[1], 0, 0, 1), deleted});
  DDMLBlock<1> list;  // a line list of one figure via on level 0
  list.head.count = 1;
  list.recs[0].fig.kind = kFigKindVia;
  list.recs[0].fig.tableNo = rows[2];
  ASSERT_EQ(DDM_RegistQNFigList(ctx, &list.head), 1);
  EXPECT_EQ(DDM_TVT_ViaUseCheck(ctx), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(+Via(rows[i])->setMode, kViaSetGenerated) << i;
  EXPECT_EQ(+Via(rows[3])->setMode, kViaSetFree);
  EXPECT_EQ(+Via(rows[3])->viaNo, rows[3]);
  EXPECT_EQ(+Via(rows[3])->defViaNo, 0);
  EXPECT_EQ(Via(rows[3])->apt[1], 0u);
}

TEST_F(ViaNumbers, AFigureViaFromALineListCarriesItsRowsDefinedVia) {
  QNViaTblRec row{};
  row.defViaNo = 3;
  int32_t n = TVT_AddViaTblRec(ctx, &row);
  // The row added above names defined via 3, row 5 names none and 99999 has no row, so the stale
  // 42 becomes 3, 0 and 0.
  for (int32_t viaNo : {n, 5, 99999}) {
    DDMLBlock<1> list;
    list.head.count = 1;
    list.recs[0].fig.kind = kFigKindVia;
    list.recs[0].fig.tableNo = viaNo;
    list.recs[0].fig.phNet = 42;  // stale
    ASSERT_EQ(DDM_RegistQNFigList(ctx, &list.head), 1);
    int32_t expected = viaNo == n ? 3 : 0;
    EXPECT_EQ(list.recs[0].fig.phNet, expected) << viaNo;
    const QNFigRec* stored = nullptr;
    TBL_ForEachLevelRecord(ctx, kPageCodeFigVias, kFigRecBytes, [&](DataPH*, char* rec) {
      stored = reinterpret_cast<const QNFigRec*>(rec);
    });
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(tables2_test::Get<int32_t>(stored, 38), expected) << viaNo;
  }
}

}  // namespace
