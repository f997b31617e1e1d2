#include "core/void/clearance_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/nets/sym_place.h"
#include "core/void/void_owner.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_test;
using tables2_test::Put;

constexpr MinMaxRect kEverywhere{-100000000, -100000000, 100000000, 100000000};

struct ClearanceShape : PlaneDesign {
  void SetUp() override {
    PlaneDesign::SetUp();
    MakeHoles(8);
    TablesUp();
  }
  ZLinTbl* LineRow(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(k) * 72);
  }
  // Line k of its own width, or of a square aperture of that width.
  void SetLine(int32_t k, int32_t width, bool square) {
    if (square) {
      SetAperture(100 + k, width, width, 1);
      LineRow(k)->aptNo = 100 + k;
    } else {
      LineRow(k)->aptNo = 0;
      LineRow(k)->width = width;
    }
  }
  // Via k with the aperture on level 2 (via layer 1) and drill hole k.
  void SetVia(int32_t k, int32_t aperture, int32_t hole) {
    Put<int32_t>(Level(2), 12, 1);
    QNViaTblRec* row = Via(k);
    row->viaNo = k;
    row->setMode = kViaSetUser;
    row->apt[1] = uint32_t(aperture);
    row->drlNo = hole;
  }
  void SetHoleType(int32_t k, uint32_t type) { Put<uint32_t>(holes + 12 + size_t(k) * 48, 18, type); }
};

TEST_F(ClearanceShape, RoundEndedLineBand) {
  HeiroPtr h(LineBandShape(ctx, 50, 0, 0, 1000, 0, 200, kBandRoundEnds));
  EXPECT_EQ(Points(h.get()), (std::vector<Pt>{{0, 150}, {0, -150}, {1000, -150}, {1000, 150}}));
  EXPECT_EQ(Kinds(h.get()), (std::vector<int32_t>{kHeiroArcCcw, kHeiroLine, kHeiroArcCcw, kHeiroLine}));
  EXPECT_EQ((*h)[0].cx, 0);
  EXPECT_EQ((*h)[0].radius, 150);
  EXPECT_EQ((*h)[2].cx, 1000);
  EXPECT_EQ(h->box.minx, -150);  // derived data is current
  EXPECT_EQ(h->box.maxx, 1150);
}

TEST_F(ClearanceShape, SquareEndedLineBands) {
  HeiroPtr flat(LineBandShape(ctx, 50, 0, 0, 1000, 0, 200, kBandSquareEnds));
  EXPECT_EQ(Points(flat.get()), (std::vector<Pt>{{-150, 150}, {-150, -150}, {1150, -150}, {1150, 150}}));
  HeiroPtr diag(LineBandShape(ctx, 50, 0, 0, 1000, 1000, 200, kBandSquareEnds));
  EXPECT_EQ(Points(diag.get()),
            (std::vector<Pt>{{-150, 150}, {-150, -150}, {150, -150}, {1150, 850}, {1150, 1150}, {850, 1150}}));
  // Straight up and left come out a hair short of 90 and 180 degrees: the
  // six-vertex rows, whose extra vertices lie on the rectangle's sides.
  HeiroPtr up(LineBandShape(ctx, 50, 0, 0, 0, 1000, 200, kBandSquareEnds));
  EXPECT_EQ(Points(up.get()),
            (std::vector<Pt>{{-150, 150}, {-150, -150}, {150, -150}, {150, 850}, {150, 1150}, {-150, 1150}}));
  HeiroPtr left(LineBandShape(ctx, 50, 0, 0, -1000, 0, 200, kBandSquareEnds));
  EXPECT_EQ(left->count, 6);
  EXPECT_EQ(left->box.minx, -1150);
  EXPECT_EQ(left->box.maxy, 150);
}

TEST_F(ClearanceShape, FigureLinesByTheirLineRow) {
  SetLine(3, 200, false);
  SetLine(4, 200, true);
  QNFigRec fig{};
  fig.kind = 1297;
  fig.tableNo = 3;
  fig.u.ends = {0, 0, 1000, 0};
  NuriPtr round(FigRecClearanceShape(ctx, 50, kEverywhere, nullptr, &fig));
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(Kinds((*round)[0])[0], kHeiroArcCcw);
  fig.tableNo = 4;
  NuriPtr square(FigRecClearanceShape(ctx, 50, kEverywhere, nullptr, &fig));
  EXPECT_EQ(Points((*square)[0]), (std::vector<Pt>{{-150, 150}, {-150, -150}, {1150, -150}, {1150, 150}}));
  fig.u.ends = {500, 500, 500, 500};
  EXPECT_EQ(FigRecClearanceShape(ctx, 50, kEverywhere, nullptr, &fig), nullptr);
  fig.kind = 1298;
  fig.u.ends = {0, 0, 1000, 0};
  EXPECT_EQ(FigRecClearanceShape(ctx, 50, kEverywhere, nullptr, &fig), nullptr);
}

TEST_F(ClearanceShape, AreaTestCountsTouching) {
  SetLine(3, 200, false);
  // The band's box is (-150, -150)-(1150, 150) with d = 50 already in it as
  // the clearance: the element box grown by w/2 is (-100,-100)-(1100,100).
  MinMaxRect touching{1150, -1000, 5000, 1000};
  EXPECT_NE(NuriPtr(LineArcClearanceShape(ctx, nullptr, kBandLine, 50, touching, 3, 0, 0, 1000, 0, 0, 0, 0)),
            nullptr);
  MinMaxRect away{1151, -1000, 5000, 1000};
  EXPECT_EQ(LineArcClearanceShape(ctx, nullptr, kBandLine, 50, away, 3, 0, 0, 1000, 0, 0, 0, 0), nullptr);
  MinMaxRect below{-5000, -5000, 5000, -151};
  EXPECT_EQ(LineArcClearanceShape(ctx, nullptr, kBandLine, 50, below, 3, 0, 0, 1000, 0, 0, 0, 0), nullptr);
}

TEST_F(ClearanceShape, PartLinesArePlacedAndMirroredArcsTurn) {
  SetLine(3, 200, false);
  SymPlace part{};
  part.placement = MakePlaceFlags(0, 90000);
  part.originX = 10000;
  part.originY = 0;
  NuriPtr line(LineArcClearanceShape(ctx, &part, kBandLine, 50, kEverywhere, 3, 0, 0, 1000, 0, 0, 0, 0));
  EXPECT_EQ((*(*line)[0])[0].cx, 10000);
  EXPECT_EQ((*(*line)[0])[2].cy, 1000);  // the end cap about (10000, 1000)
  // A quarter arc counterclockwise from (1000,0) to (0,1000), mirrored in x:
  // it runs clockwise from (-1000,0) to (0,1000), over the upper left.
  part.placement = MakePlaceFlags(kPlaceMirrorX, 0);
  part.originX = 0;
  NuriPtr arc(LineArcClearanceShape(ctx, &part, kBandArcCcw, 50, kEverywhere, 3, 1000, 0, 0, 1000, 0, 0, 1000));
  ASSERT_NE(arc, nullptr);
  EXPECT_LT((*arc)[0]->box.minx, -1000);
  EXPECT_GE((*arc)[0]->box.maxx, 149);
  EXPECT_LE((*arc)[0]->box.maxx, 151);
}

TEST_F(ClearanceShape, ArcBands) {
  // 90 degrees, h below R: caps and two concentric arcs.
  NuriPtr quarter(ArcBandShape(ctx, 0, 0, 100000, 0, 0, 100000, 0, 0, 100000, 40000));
  ASSERT_EQ(quarter->count, 1);
  EXPECT_EQ(Points((*quarter)[0]), (std::vector<Pt>{{120000, 0}, {0, 120000}, {0, 80000}, {80000, 0}}));
  EXPECT_EQ(Kinds((*quarter)[0]),
            (std::vector<int32_t>{kHeiroArcCcw, kHeiroArcCcw, kHeiroArcCw, kHeiroArcCcw}));
  // h above R: the band reaches over the centre, its inner side is where the
  // end caps cross, beyond the centre on the diagonal.
  NuriPtr wide(ArcBandShape(ctx, 0, 0, 100000, 0, 0, 100000, 0, 0, 100000, 300000));
  const Heiro* w = (*wide)[0];
  ASSERT_EQ(w->count, 3);
  EXPECT_EQ(Kinds(w), (std::vector<int32_t>{kHeiroArcCcw, kHeiroArcCcw, kHeiroArcCcw}));
  int32_t t = -int32_t(std::lround((std::sqrt(3.5e10) - 100000) / 2));
  EXPECT_NEAR(Points(w)[0].x, t, 1);
  EXPECT_NEAR(Points(w)[0].y, t, 1);
  EXPECT_EQ(Points(w)[1], (Pt{250000, 0}));
  EXPECT_EQ(Points(w)[2], (Pt{0, 250000}));
  // h equal to R: three vertices meeting at the centre.
  NuriPtr equal(ArcBandShape(ctx, 0, 0, 100000, 0, 0, 100000, 0, 0, 100000, 200000));
  EXPECT_EQ(Points((*equal)[0]), (std::vector<Pt>{{0, 0}, {200000, 0}, {0, 200000}}));
  // 350 degrees: the caps overlap across the gap; three-arc outline and hole.
  double a = 350 * 3.141592653589793 / 180;
  int32_t ex = int32_t(std::lround(100000 * std::cos(a))), ey = int32_t(std::lround(100000 * std::sin(a)));
  NuriPtr ring(ArcBandShape(ctx, 0, 0, 100000, 0, ex, ey, 0, 0, 100000, 40000));
  ASSERT_EQ(ring->count, 2);
  EXPECT_EQ((*ring)[0]->count, 3);
  EXPECT_EQ((*ring)[1]->count, 3);
  EXPECT_EQ((*ring)[1]->role, kHeiroHole);
  EXPECT_EQ(Kinds((*ring)[1]), (std::vector<int32_t>{kHeiroArcCw, kHeiroArcCw, kHeiroArcCcw}));
  // A full circle: a ring, or a disc when the band reaches the centre.
  NuriPtr full(ArcBandShape(ctx, 0, 0, 100000, 0, 100000, 0, 0, 0, 100000, 40000));
  ASSERT_EQ(full->count, 2);
  EXPECT_EQ((*(*full)[1])[0].radius, 80000);
  NuriPtr disc(ArcBandShape(ctx, 0, 0, 100000, 0, 100000, 0, 0, 0, 100000, 300000));
  EXPECT_EQ(disc->count, 1);
  EXPECT_EQ(ArcBandShape(ctx, 0, 0, 100, 0, 0, 100, 0, 0, 0, 40), nullptr);
}

TEST_F(ClearanceShape, PadsByApertureShape) {
  MinMaxRect area = kEverywhere;
  SetAperture(10, 100000, 100000, 0);
  SetAperture(11, 200000, 100000, 2);
  SetAperture(12, 100000, 0, 0);  // no y width: round of the x width
  SetAperture(13, 60000, 40000, 3);
  SetAperture(14, 100000, 100000, 8);
  SetVia(1, 10, 0);
  HeiroPtr circle(PadClearanceShape(ctx, 500, area, 2, 1, 1000, 2000));
  ASSERT_EQ(circle->count, 1);
  EXPECT_EQ((*circle)[0].radius, 50500);
  EXPECT_EQ((*circle)[0].x, 51500);
  SetVia(1, 11, 0);
  HeiroPtr stadium(PadClearanceShape(ctx, 500, area, 2, 1, 0, 0));
  EXPECT_EQ(Points(stadium.get()),
            (std::vector<Pt>{{-50000, 50500}, {-50000, -50500}, {50000, -50500}, {50000, 50500}}));
  SetVia(1, 12, 0);
  EXPECT_EQ((*HeiroPtr(PadClearanceShape(ctx, 500, area, 2, 1, 0, 0)))[0].radius, 50500);
  SetVia(1, 13, 0);
  HeiroPtr rect(PadClearanceShape(ctx, 500, area, 2, 1, 0, 0));
  EXPECT_EQ(Points(rect.get()), (std::vector<Pt>{{-30500, -20500}, {30500, -20500}, {30500, 20500}, {-30500, 20500}}));
  SetVia(1, 14, 0);
  EXPECT_EQ(PadClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
  SetVia(1, 10, 0);
  EXPECT_EQ(PadClearanceShape(ctx, 500, area, 3, 1, 0, 0), nullptr);  // no via layer on level 3
  Via(1)->setMode = kViaSetUser | 0x400;
  EXPECT_EQ(PadClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
  // Touching the area counts; one unit further does not.
  Via(1)->setMode = kViaSetUser;
  EXPECT_NE(HeiroPtr(PadClearanceShape(ctx, 500, MinMaxRect{50500, 0, 90000, 10}, 2, 1, 0, 0)), nullptr);
  EXPECT_EQ(PadClearanceShape(ctx, 500, MinMaxRect{50501, 0, 90000, 10}, 2, 1, 0, 0), nullptr);
}

TEST_F(ClearanceShape, ViaHoles) {
  MinMaxRect area = kEverywhere;
  SetLevel(2, 3, 2);  // level 2 is layer 3
  SetHole(1, 30000, 0, 0, 0);
  SetHole(2, 30000, 30000, 1, 2);
  SetHole(3, 30000, 20000, 1, 4);
  SetHoleType(3, 0x100);  // rectangle
  SetHole(4, 30000, 30000, 0, 0);
  SetHoleType(4, 0x800);
  SetAperture(10, 100000, 100000, 0);
  SetVia(1, 0, 1);
  HeiroPtr through(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0));
  ASSERT_NE(through, nullptr);
  EXPECT_EQ((*through)[0].radius, 15500);
  SetVia(1, 0, 2);  // layers 1-2 do not reach layer 3
  EXPECT_EQ(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
  SetVia(1, 0, 3);
  HeiroPtr rect(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0));
  EXPECT_EQ(Points(rect.get()), (std::vector<Pt>{{-15500, -10500}, {15500, -10500}, {15500, 10500}, {-15500, 10500}}));
  SetVia(1, 0, 4);
  EXPECT_EQ(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
  SetVia(1, 10, 1);  // a pad on the level covers its hole
  EXPECT_EQ(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
  SetVia(1, 0, 0);
  EXPECT_EQ(ViaHoleClearanceShape(ctx, 500, area, 2, 1, 0, 0), nullptr);
}

}  // namespace
