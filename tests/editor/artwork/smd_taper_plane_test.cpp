// SMD tapers on plane pads: the contact test of a segment against a
// quadrilateral.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/artwork/smd_taper_marks.h"
#include "editor/artwork/smd_taper_plane.h"
#include "tests/editor/artwork/smd_taper_fixture.h"

namespace {

TEST(PlnLineCross, ContactCodesOnATableOfSegments) {
  // A 100 x 50 rectangle, and a diamond whose box is 0..100 x 0..100.
  const FmtXY rect[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  const FmtXY diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
  struct Case {
    const char* what;
    const FmtXY* corners;
    int32_t seg[4];
    int32_t margin;
    int want;
  } cases[] = {
      {"start inside", rect, {50, 25, 300, 25}, 0, 1},
      {"end inside", rect, {300, 25, 50, 25}, 0, 2},
      {"start on the border counts as inside", rect, {100, 25, 300, 25}, 0, 1},
      {"horizontal segment right through", rect, {-50, 25, 150, 25}, 0, 3},
      {"vertical segment right through", rect, {50, -50, 50, 150}, 0, 3},
      {"diagonal right through", rect, {-10, -10, 110, 60}, 0, 3},
      {"far away", rect, {500, 500, 600, 600}, 0, 0},
      {"near but apart without a margin", rect, {-50, 60, 150, 60}, 0, 0},
      {"within the margin of the box, but crossing no edge", rect, {-50, 60, 150, 60}, 20, 0},
      {"in the diamond's box corner, outside the diamond: start in the box", diamond, {5, 5, -50, -50}, 0, 1},
      {"across the diamond's box corner only", diamond, {-10, 20, 20, -10}, 0, 0},
      {"across a diamond edge", diamond, {-10, 50, 200, 50}, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(PlnLineCross(c.corners, c.seg, c.margin, c.margin), c.want) << c.what;
}

}  // namespace

namespace {

using smd_test::kMm;
using smd_test::kW;

struct SmdPlanePads : smd_test::SmdDesign {
  // Pin 1: a 1.2 mm square at the origin; pin 2: a diamond of the same
  // reach at x = 10 mm.
  DataPH* TwoPads() {
    DataPH* shape = Shape("PL", 40 * kMm, 40 * kMm);
    PadPlane(shape, 1, 1, Square({0, 0}, 6 * kMm / 10));
    const int32_t r = 6 * kMm / 10, cx = 10 * kMm;
    PadPlane(shape, 1, 2, {{cx + r, 0}, {cx, r}, {cx - r, 0}, {cx, -r}});
    return shape;
  }
  static SmdTrace Copy(const QNFigRec* stored, int16_t level = 1) { return SmdFigTrace(*stored, level); }
  static FmtXY Far(const QNFigRec& s, FmtXY apex) {
    return s.u.ends.x1 == apex.x && s.u.ends.y1 == apex.y ? FmtXY{s.u.ends.x2, s.u.ends.y2}
                                                          : FmtXY{s.u.ends.x1, s.u.ends.y1};
  }
};

TEST_F(SmdPlanePads, AnEastwardTraceGetsItsApexBeyondPMovedIntoThePadAndStrokePairsAcrossIt) {
  DataPH* part = Place(TwoPads(), "A", 0, 0);
  struct Case {
    const char* what;
    FmtXY pick, from, to;
    double firstDeg;  // where the first point of each pair lies from P (0: along the edge)
  } cases[] = {
      {"square: a vertical edge, points above and below", {0, 0}, {0, 0}, {5 * kMm, 0},
       90},
      {"diamond: a 45-degree edge, points along it", {10 * kMm, 0}, {10 * kMm, kMm / 10}, {15 * kMm, kMm / 10}, 0},
  };
  for (const Case& c : cases) {
    SmdPlaneHit hit;
    const SmdTrace t = Copy(Trace(1, c.from, c.to));
    ASSERT_TRUE(SmdPlanePadAtPoint(1, 1, c.pick, t, &hit)) << c.what;
    EXPECT_EQ(hit.end, 0);
    EXPECT_NE(Rec(part).head & kSmdPartMark, 0u);
    // d = 1.5 W: one pair at W either side of P, the other at P itself.
    int code = 0;
    const size_t before = Strokes(1).size();
    ASSERT_EQ(SmdPlaneStrokeFan(t, hit, 3 * kW / 2, 2 * kMm, 1, 0, &code), 0) << c.what;
    const std::vector<QNFigRec> all = Strokes(1);
    const std::vector<QNFigRec> s(all.begin() + static_cast<long>(before), all.end());
    ASSERT_EQ(s.size(), 4u) << c.what;
    const FmtXY apex{s[0].u.ends.x1, s[0].u.ends.y1};
    const FmtXY p{hit.cross.x - smd_test::kPlaneWidth / 2, hit.cross.y};
    EXPECT_EQ(apex.x, p.x + 2 * kMm) << c.what;
    EXPECT_EQ(apex.y, p.y) << c.what;
    if (c.firstDeg != 0) {
      EXPECT_EQ(hit.cross.x, 6 * kMm / 10);
      EXPECT_EQ(Far(s[0], apex).x, p.x);
      EXPECT_EQ(Far(s[0], apex).y, p.y + kW);
      EXPECT_EQ(Far(s[1], apex).y, p.y - kW);
    }
    const FmtXY a0 = Far(s[0], apex), a1 = Far(s[1], apex);
    EXPECT_NEAR(std::hypot(double(a0.x) - p.x, double(a0.y) - p.y), kW, 2) << c.what;
    EXPECT_NEAR(std::hypot(double(a1.x) - p.x, double(a1.y) - p.y), kW, 2) << c.what;
    if (c.firstDeg == 0) {
      EXPECT_NE(a0.x, p.x) << "along the slanted edge, not straight above";
    }
    for (int i = 2; i < 4; ++i) {
      EXPECT_EQ(Far(s[i], apex).x, p.x) << c.what;
      EXPECT_EQ(Far(s[i], apex).y, p.y) << c.what;
    }
  }
}

TEST_F(SmdPlanePads, ATraceCrossingAPadWithNoEndInsideStopsTheBoxStepForThatTrace) {
  Place(TwoPads(), "A", 0, 0);
  Trace(1, {-2 * kMm, 0}, {10 * kMm, kMm / 10}, 0x2);  // through pad 1 into pad 2
  Trace(1, {10 * kMm, 0}, {10 * kMm, 5 * kMm}, 0x2);   // leaving pad 2 northward only
  ASSERT_EQ(SmdPlanePadsInBox({-kMm, -kMm}, {11 * kMm, kMm}), 2);
  SmdTaperSettings s;
  s.taperLength = 2 * kMm;
  s.taperWidth = 0;  // the edge: 1.2 mm square side, 0.85 mm diamond side
  int32_t made = 0, errors = 0;
  SmdPlaneTaperRun(nullptr, false, s, &made, &errors);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(errors, 1) << "the northward trace meets the diamond's 0.85 mm edge, too small for 1.25 W";
  EXPECT_TRUE(Strokes(1).empty());
}

TEST_F(SmdPlanePads, APadOfFourThousandPointsIsConvertedWhole) {
  DataPH* shape = Shape("ROUND", 40 * kMm, 40 * kMm);
  std::vector<FmtXY> pts;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    pts.push_back({static_cast<int32_t>(std::lround(kMm * std::cos(a))), static_cast<int32_t>(std::lround(kMm * std::sin(a)))});
  }
  PadPlane(shape, 1, 1, pts);
  Place(shape, "R", 0, 0);
  SmdPlaneHit hit;
  ASSERT_TRUE(SmdPlanePadAtPoint(1, 1, {0, kMm / 2}, SmdFigTrace(*Trace(1, {0, 0}, {0, 5 * kMm}), 1), &hit));
  EXPECT_EQ(hit.pad.poly.size(), size_t(n) + 1);
  EXPECT_NEAR(hit.cross.y, kMm, 2);
}

}  // namespace
