// What the copper recorders find on small fixtures of the board's own shapes:
// traces of two nets that short, a VIA buried in a fill of another net,
// gaps a fraction of a unit either side of the clearance at 45 degrees, a
// VIA beside a fill's short arc, a square pad above an arc shorter than a
// unit's sagitta, and copper of one net that does not touch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/aperture_table.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

constexpr int32_t kPadApt = 2;  // 0.6 mm round pad of the board

DRCLA Trace(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t logicalNet, int32_t width = 20000) {
  DRCLA l{};
  l.kind = kDrclaLine;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.dx = x2 - x1, l.dy = y2 - y1;
  l.width = width;
  l.net = -1;
  l.logicalNet = logicalNet;
  l.pin = -1;
  l.lineTable = 1;
  return l;
}

DrcFlashRec Via(int32_t x, int32_t y, int32_t logicalNet) {
  DrcFlashRec p{};
  p.kindWord = kDrcFlashVia;
  p.x = x, p.y = y;
  p.aperture = kPadApt;
  p.net = -1;
  p.logicalNet = logicalNet;
  p.pin = -1;
  return p;
}

DrcPairRec LinePair(DRCLA* a, DRCLA* b, int32_t clearance) {
  DrcPairRec p{};
  p.kindA = kDrcElemSignalLine, p.prim_a = a, p.netA = a->net, p.logicalNetA = a->logicalNet;
  p.kindB = kDrcElemSignalLine, p.prim_b = b, p.netB = b->net, p.logicalNetB = b->logicalNet;
  p.level = 1;
  p.clearance = clearance;
  DrcPair_CheckNo(p) = 7;
  return p;
}

DrcPairRec ViaFillPair(DrcFlashRec* via, DrcFillPiece* fill, int32_t clearance) {
  DrcPairRec p{};
  p.kindA = kDrcElemVia, p.prim_a = via, p.netA = via->net, p.logicalNetA = via->logicalNet;
  p.kindB = kDrcElemFill, p.prim_b = fill, p.netB = fill->prims[0].net, p.logicalNetB = fill->prims[0].logicalNet;
  p.source_b = fill->source;
  p.level = 1;
  p.clearance = clearance;
  DrcPair_CheckNo(p) = 12;
  return p;
}

struct PairFindings : drc_test::ConvBoard {
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  // The findings of the level as the run keeps them.
  std::vector<DrcErrRec> Kept() {
    DrcErr_ResetArray();
    EXPECT_EQ(DrcErr_CopyFiltered(nullptr), 0);
    return DrcErr_Array().recs;
  }
  // The level's fills as the run converts them.
  DrcFillPiece& OnlyFill() {
    EXPECT_EQ(DrcPZbConv_DrcPln(ctx, 1, 1), 1);
    EXPECT_EQ(DrcRun_State().shapes.levelFills.Last(), 0);
    return DrcRun_State().shapes.levelFills.pieces[0];
  }
};

TEST_F(PairFindings, TracesOfTwoNetsThatCrossAreAShortAndAreMergedAsWell) {
  DRCLA a = Trace(0, 0, 1000000, 0, 1), b = Trace(500000, -500000, 500000, 500000, 2);
  DrcPairRec p = LinePair(&a, &b, 10000);
  EXPECT_EQ(DrcCopper_LineLine(&a, &b, &p), 1) << "the copper is joined for the net files";
  EXPECT_EQ(DrcNet_Compare(a.net, b.net), 0);
  const std::vector<DrcErrRec> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].pair.errorClass, kDrcMisconnect);

  // One net crossing itself is a connection, no finding.
  Recs().clear();
  DRCLA c = Trace(0, 0, 1000000, 0, 1), d = Trace(500000, -500000, 500000, 500000, 1);
  DrcPairRec q = LinePair(&c, &d, 10000);
  EXPECT_EQ(DrcCopper_LineLine(&c, &d, &q), 1);
  EXPECT_TRUE(Kept().empty());
}

TEST_F(PairFindings, AViaBuriedInAFillOfAnotherNetIsAShort) {
  board.AddFill(1, 5, 0, 0, 1000000, 1000000);
  for (const int32_t net : {5, 6}) {
    Recs().clear();
    DrcFillPiece& fill = OnlyFill();
    ASSERT_EQ(fill.prims[0].logicalNet, 5);
    DrcFlashRec via = Via(500000, 500000, net);
    DrcPairRec p = ViaFillPair(&via, &fill, 10000);
    DrcCopper_PadFill(&via, &fill, &p, 0, 12);
    const std::vector<DrcErrRec> kept = Kept();
    ASSERT_EQ(kept.size(), net == 5 ? 0u : 1u) << net;
    if (!kept.empty()) {
      EXPECT_EQ(kept[0].pair.errorClass, kDrcMisconnect);
    }
    DrcNet_Reset();
  }
}

// Two round-ended traces 0.2 mm wide at 45 degrees, the second moved along x
// by 'shift': the gap between their copper is shift / sqrt(2) - 0.2 mm.
TEST_F(PairFindings, AGapAFractionOfAUnitUnderTheClearanceIsFoundAndOneAtItIsNot) {
  constexpr int32_t kClearance = 20000;
  struct Case {
    int32_t shift;
    bool found;
  } const cases[] = {
      {56568, true},   // 19999.61 units
      {56569, false},  // 20000.32
      {56570, false},  // 20001.03
      {56000, true},   // 19597.97
  };
  for (const Case& c : cases) {
    Recs().clear();
    DRCLA a = Trace(0, 0, 1000000, 1000000, 1), b = Trace(c.shift, 0, 1000000 + c.shift, 1000000, 2);
    DrcPairRec p = LinePair(&a, &b, kClearance);
    DrcCopper_LineLine(&a, &b, &p);
    const double gap = c.shift / std::sqrt(2.0) - 20000;
    ASSERT_EQ(Recs().size(), c.found ? 1u : 0u) << c.shift << ": gap " << gap;
    if (!c.found) continue;
    EXPECT_EQ(Recs()[0].pair.errorClass, kDrcContact);
    EXPECT_NEAR(Recs()[0].pair.distance, gap, 1.0) << c.shift;
  }
  // On an axis the gap is whole: at the clearance nothing, a unit under it a finding.
  for (const int32_t gap : {kClearance, kClearance - 1}) {
    Recs().clear();
    DRCLA a = Trace(0, 0, 1000000, 0, 1), b = Trace(0, 20000 + gap, 1000000, 20000 + gap, 2);
    DrcPairRec p = LinePair(&a, &b, kClearance);
    DrcCopper_LineLine(&a, &b, &p);
    EXPECT_EQ(Recs().size(), gap < kClearance ? 1u : 0u) << gap;
  }
}

// A fill whose outline bends about a VIA in an arc too short for the
// conversion to keep (a void's edge around the VIA): the arc's copper keeps
// 0.1 mm and a fraction from the VIA's, its chord would not.
TEST_F(PairFindings, AViaBesideAShortArcOfAFillIsMeasuredToTheArc) {
  board.SetPlaneLineWidth(1, 20000);
  constexpr int32_t kRadius = 50010;  // pad 30000 + clearance 10000 + half the plane line 10000, and 10
  const int32_t sx = 49959, sy = 2250;  // on the circle within half a unit, 4,500 units of arc
  DataPH* h = PZB_AllocNewDataArea(1, 7, 6, 0, nullptr);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, 6, 0);
  const struct {
    uint16_t kind;
    int32_t x, y, length;
  } pts[] = {{kPzbPoint, sx, -sy, 0},         {kPzbStartPoint, sx, -sy, 0}, {kPzbArcCcw, 0, 0, kRadius},
             {kPzbPoint, sx, sy, 0},          {kPzbPoint, 200000, sy, 0},   {kPzbPoint, 200000, -sy, 0}};
  for (int i = 0; i < 6; ++i) {
    r[i + 1].pt = PzbPoint{};
    r[i + 1].pt.kind = pts[i].kind;
    r[i + 1].pt.lineNo = 1;
    r[i + 1].pt.x = pts[i].x;
    r[i + 1].pt.y = pts[i].y;
    r[i + 1].pt.length = pts[i].length;
  }
  h->cnt = 7;
  DrcFillPiece& fill = OnlyFill();
  ASSERT_EQ(fill.prims[0].kind, kDrclaArc) << "the short arc stays an arc";
  for (const int32_t clearance : {10000, 10011}) {
    Recs().clear();
    DrcFlashRec via = Via(0, 0, 8);
    DrcPairRec p = ViaFillPair(&via, &fill, clearance);
    DrcCopper_PadFill(&via, &fill, &p, 0, 12);
    ASSERT_EQ(Recs().size(), clearance > 10010 ? 1u : 0u) << clearance;
    if (!Recs().empty()) {
      EXPECT_NEAR(Recs()[0].pair.distance, 10010, 1);
    }
  }
}

// A fill's top edge with an arc of half a micrometre in it (where a plane
// line's offset rounds a corner), 200.4 um of copper below a square pad:
// the arc is its chord to the unit and is measured as the copper it is.
TEST_F(PairFindings, AnArcShorterThanAUnitsSagittaIsMeasuredAsTheCopperItIs) {
  board.SetPlaneLineWidth(1, 25000);
  constexpr int32_t kSquareApt = 9;
  TszTblRec* row = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), kSquareApt);
  ASSERT_NE(row, nullptr);
  row->outX = row->outY = 50000, row->shape = 3, row->flags = kTszUseFlash;
  DataPH* h = PZB_AllocNewDataArea(1, 7, 8, 0, nullptr);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, 8, 0);
  const struct {
    uint16_t kind;
    int32_t x, y, length;
  } pts[] = {{kPzbPoint, -200000, -200000, 0}, {kPzbStartPoint, -200000, -200000, 0}, {kPzbPoint, 300000, -200000, 0},
             {kPzbPoint, 300000, 62460, 0},    {kPzbPoint, 35058, 62460, 0},         {kPzbArcCw, 35058, 74960, 12500},
             {kPzbPoint, 35009, 62460, 0},     {kPzbPoint, -200000, 62460, 0}};
  for (int i = 0; i < 8; ++i) {
    r[i + 1].pt = PzbPoint{};
    r[i + 1].pt.kind = pts[i].kind;
    r[i + 1].pt.lineNo = 1;
    r[i + 1].pt.x = pts[i].x;
    r[i + 1].pt.y = pts[i].y;
    r[i + 1].pt.length = pts[i].length;
  }
  h->cnt = 9;
  DrcFillPiece& fill = OnlyFill();
  for (const DRCLA& e : fill.prims) EXPECT_NE(e.kind, kDrclaArc) << e.x1 << "," << e.y1;
  for (const int32_t clearance : {20000, 20041}) {
    Recs().clear();
    DrcFlashRec pad = Via(80000, 120000, 8);
    pad.aperture = kSquareApt;
    DrcPairRec p = ViaFillPair(&pad, &fill, clearance);
    DrcCopper_PadFill(&pad, &fill, &p, 0, 12);
    ASSERT_EQ(Recs().size(), clearance > 20040 ? 1u : 0u) << clearance;
    if (!Recs().empty()) {
      EXPECT_NEAR(Recs()[0].pair.distance, 20040, 1);
    }
  }
}

TEST_F(PairFindings, CopperOfOneNetThatDoesNotTouchIsNoFindingUnlessTheSameNetCheckAsks) {
  // Two traces of net 1 that do not touch: neither has a physical net yet.
  DRCLA a = Trace(0, 0, 1000000, 0, 1), b = Trace(0, 25000, 1000000, 25000, 1);
  DrcPairRec p = LinePair(&a, &b, 10000);
  DrcCopper_LineLine(&a, &b, &p);
  ASSERT_EQ(Recs().size(), 1u) << "the recorder notes the pair";
  EXPECT_TRUE(Kept().empty()) << "the same-net rule does not ask for lines";

  // Two VIAs of one net close together: kept only with the same-net PIN/VIA check.
  for (const int option : {0, 1}) {
    Recs().clear();
    DrcKept_Get().params.sameNetPinVia = option;
    DrcFlashRec v = Via(0, 0, 3), w = Via(65000, 0, 3);
    DrcPairRec q{};
    q.kindA = q.kindB = kDrcElemVia;
    q.prim_a = &v, q.prim_b = &w;
    q.netA = q.netB = -1;
    q.logicalNetA = q.logicalNetB = 3;
    q.level = 1;
    q.clearance = 10000;
    DrcCopper_PadPad(&v, &w, &q, 27, 3);
    ASSERT_EQ(Recs().size(), 1u);
    EXPECT_EQ(Kept().size(), option ? 1u : 0u) << option;
  }
}

}  // namespace
