#include "core/base/check/fill_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/base/check/check_test_util.h"

namespace {

// Check edges of a polygon through the points, in order, ends ordered as the
// conversions leave them (exchanged-ends flag when swapped), the last edge
// flagged; hole adds the later-outline flag.
void AddOutline(std::vector<DRCLA>* out, const std::vector<FmtXY>& pts, bool hole = false) {
  for (size_t i = 0; i < pts.size(); ++i) {
    FmtXY a = pts[i], b = pts[(i + 1) % pts.size()];
    DRCLA e = Line(a.x, a.y, b.x, b.y, 0);
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
      e = Line(b.x, b.y, a.x, a.y, 0);
      e.flags |= kDrclaFlagEndsExchanged;
    }
    e.flags |= kDrclaFlagFillEdge | (hole ? kDrclaFlagLaterOutline : 0);
    if (i + 1 == pts.size()) e.flags |= kDrclaFlagLastEdge;
    out->push_back(e);
  }
}

bool Inside(const std::vector<DRCLA>& edges, int32_t x, int32_t y) {
  return Plane_inside_check(x, y, int32_t(edges.size()) - 1, edges.data()) == 1;
}

TEST(FillGeometry, ArcSanity) {
  DRCLA sound = Arc(1000, 0, 0, 1000, 0, 0, 1000, 0);
  DRCLA off = Arc(1110, 0, 0, 1000, 0, 0, 1000, 0);  // the start 11 % off the circle
  DRCLA tenth = Arc(1100, 0, 0, 1000, 0, 0, 1000, 0);
  EXPECT_EQ(DrcArcStructCheck(&sound), 1);
  EXPECT_EQ(DrcArcStructCheck(&tenth), 1);
  EXPECT_EQ(DrcArcStructCheck(&off), 0);
  EXPECT_EQ(DrcArcStructCheck_noLimit(&off), 1);  // its ends differ in x and in y
  DRCLA sameX = Arc(0, 1002, 0, -1000, 0, 0, 1000, 0);
  EXPECT_EQ(DrcArcStructCheck_noLimit(&sameX), 0);
  sameX.y1 = 1001;
  EXPECT_EQ(DrcArcStructCheck_noLimit(&sameX), 1);
  DRCLA full = Arc(1500, 0, 1500, 0, 0, 0, 1000, 0);
  EXPECT_EQ(DrcArcStructCheck_noLimit(&full), 1);
}

TEST(FillGeometry, APointInAHoleIsOutsideTheFill) {
  std::vector<DRCLA> edges;
  AddOutline(&edges, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  AddOutline(&edges, {{400, 400}, {600, 400}, {600, 600}, {400, 600}}, true);
  struct Case {
    FmtXY p;
    bool inside;
  } cases[] = {{{200, 200}, true}, {{500, 500}, false}, {{1500, 500}, false}, {{-1, 500}, false},
               {{200, 400}, true},   // the ray runs along the hole's bottom edge
               {{1000, 500}, true},  // on the outline
               {{600, 500}, true},   // on a hole's edge
               {{0, 0}, true}};
  for (const Case& c : cases) EXPECT_EQ(Inside(edges, c.p.x, c.p.y), c.inside) << c.p.x << "," << c.p.y;
}

// A concave outline whose vertices lie on the ray: a notch touching the
// ray from above counts no crossing, a zigzag vertex one.
TEST(FillGeometry, VerticesOnTheRayCountOnceWhenTheOutlinePassesThrough) {
  std::vector<DRCLA> edges;
  AddOutline(&edges, {{0, 0}, {1000, 0}, {1000, 1000}, {600, 1000}, {500, 500}, {400, 1000}, {300, 1000},
                      {200, 500}, {0, 500}});
  EXPECT_TRUE(Inside(edges, 800, 500));   // passes the notch's tip and the step at (200, 500)
  EXPECT_FALSE(Inside(edges, 500, 700));  // in the notch
  EXPECT_TRUE(Inside(edges, 700, 200));
}

TEST(FillGeometry, WindingCodesOfSingleEdges) {
  struct Case {
    DRCLA e;
    int code;
  } cases[] = {
      {Line(0, -100, 0, 100, 0), 3},
      {Line(0, 100, 0, -100, 0), -3},
      {Line(0, 0, 0, 100, 0), 1},
      {Line(0, -100, 0, 0, 0), 2},
      {Line(-100, 0, 0, 0, 0), 10},
      {Line(200, -100, 200, 100, 0), 0},  // right of the point
      {Line(0, 100, 0, 200, 0), 0},
      {Arc(1000, 0, 1000, 0, 0, 0, 1000, 0), 20},  // a whole circle around the point
  };
  for (const Case& c : cases) EXPECT_EQ(Drc_winding_number({100, 0}, &c.e), c.code) << c.e.x1 << "," << c.e.y1;
  DRCLA left = Arc(0, 1000, 0, -1000, 0, 0, 1000, 0);  // counterclockwise over the left: downwards
  EXPECT_EQ(Drc_winding_number({100, 0}, &left), -3);
  left.flags |= kDrclaFlagEndsExchanged;
  EXPECT_EQ(Drc_winding_number({100, 0}, &left), 3);
  DRCLA right = Arc(0, -1000, 0, 1000, 0, 0, 1000, 0);
  EXPECT_EQ(Drc_winding_number({100, 0}, &right), 0);
}

TEST(FillGeometry, ACircleAndAnArchHoldTheirInsides) {
  std::vector<DRCLA> circle{Arc(1000, 0, 1000, 0, 0, 0, 1000, 0)};
  circle[0].flags |= kDrclaFlagLastEdge;
  EXPECT_TRUE(Inside(circle, 500, 500));
  EXPECT_FALSE(Inside(circle, 900, 900));
  // A half disc: the diameter along y = 0 and the arc over the top.
  std::vector<DRCLA> half{Line(-1000, 0, 1000, 0, 0), Arc(1000, 0, -1000, 0, 0, 0, 1000, 0)};
  half[1].flags |= kDrclaFlagLastEdge;
  EXPECT_TRUE(Inside(half, 0, 500));
  EXPECT_TRUE(Inside(half, -999, 10));
  EXPECT_FALSE(Inside(half, 0, -500));
  EXPECT_FALSE(Inside(half, 0, 1001));
}

TEST(FillGeometry, ExtentsReachTheAxisDirectionsAnArcPasses) {
  int32_t minx, miny, maxx, maxy;
  DRCLA quarter = Arc(1000, 0, 0, 1000, 0, 0, 1000, 0);
  DrcLineSearchAreaSet2(10, &quarter, &minx, &miny, &maxx, &maxy);
  EXPECT_EQ((std::vector<int32_t>{minx, miny, maxx, maxy}), (std::vector<int32_t>{-10, -10, 1010, 1010}));
  DRCLA across = Arc(707, 707, 707, -707, 0, 0, 1000, 0);  // from 45 degrees round to 315
  MinMaxRect b = drcPrimMinMax(across, 0);
  EXPECT_EQ((std::vector<int32_t>{b.minx, b.miny, b.maxx, b.maxy}), (std::vector<int32_t>{-1000, -1000, 707, 1000}));
  DRCLA full = Arc(1000, 0, 1000, 0, 0, 0, 1000, 0);
  LtrbRect l = drcPrimLtrb(full, 5);
  EXPECT_EQ((std::vector<int32_t>{l.left, l.top, l.right, l.bottom}), (std::vector<int32_t>{-1005, 1005, 1005, -1005}));
  DRCLA line = Line(10, 50, -20, 5, 0);
  b = drcPrimMinMax(line, 1);
  EXPECT_EQ((std::vector<int32_t>{b.minx, b.miny, b.maxx, b.maxy}), (std::vector<int32_t>{-21, 4, 11, 51}));
  LtrbRect pad = drcPadLtrb(100, 200, 5);
  EXPECT_EQ(pad.top, 205);
  EXPECT_EQ(drcPadMinMax(100, 200, 5).minx, 95);
}

}  // namespace
