// SMD tapers on plane pads.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/artwork/smd_taper_plane.h"
#include "editor/parts/smd_taper_marks.h"
#include "tests/editor/artwork/smd_taper_fixture.h"

namespace {

using smd_test::kMm;
using smd_test::kW;

// Puts a part with a square and a diamond plane pad on the drawing and runs the taper code on
// traces that leave or cross those pads. A stored line is copied to a trace, SmdPlanePadAtPoint
// fills a hit with the pad, the trace end and the crossing point, and SmdPlaneStrokeFan draws from
// that hit. The box path calls SmdPlanePadsInBox first, then SmdPlaneTaperRun, which reports
// tapers made and errors. The last test feeds in a pad outline of several thousand corners.
struct SmdPlanePads : smd_test::SmdDesign {
  // Pin 1: a 1.2 mm square at the origin; pin 2: a diamond of the same
  // reach at x = 10 mm.
  DataPH* TwoPads() {
    DataPH* shape = Shape("PL", 40 * kMm, 40 * kMm);
    PadPlane(shape, 1, 1, Square({0, 0}, 6 * kMm / 10));
    const int32_t r = 6 * kMm / 10, cx = 10 * kMm;
    // With a reach r of 0.6 mm each slanted side is 0.6 * sqrt(2), about 0.85 mm, so it is shorter
    // than the square's 1.2 mm side although both pads span the same width.
    PadPlane(shape, 1, 2, {{cx + r, 0}, {cx, r}, {cx - r, 0}, {cx, -r}});
    return shape;
  }
  static SmdTrace Copy(const QNFigRec* stored, int16_t level = 1) { return SmdFigTrace(*stored, level); }
  // A stroke may hold the apex at either end, so both are compared and the other one is returned.
  // If neither end is the apex, the first end comes back.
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
    // Strokes of the first case are still on the layer when the second runs, so the count taken
    // here lets the test look at the new ones alone.
    const size_t before = Strokes(1).size();
    ASSERT_EQ(SmdPlaneStrokeFan(t, hit, 3 * kW / 2, 2 * kMm, 1, 0, &code), 0) << c.what;
    const std::vector<QNFigRec> all = Strokes(1);
    const std::vector<QNFigRec> s(all.begin() + static_cast<long>(before), all.end());
    ASSERT_EQ(s.size(), 4u) << c.what;
    const FmtXY apex{s[0].u.ends.x1, s[0].u.ends.y1};
    // P lies half the plane's line width inside the crossing point. The subtraction is on x alone
    // because both traces leave their pad due east.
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
    // Points on the slanted edge are rounded to whole units, hence a distance with a tolerance of
    // 2 where the square can be compared exactly.
    EXPECT_NEAR(std::hypot(double(a0.x) - p.x, double(a0.y) - p.y), kW, 2) << c.what;
    EXPECT_NEAR(std::hypot(double(a1.x) - p.x, double(a1.y) - p.y), kW, 2) << c.what;
    if (c.firstDeg == 0) {
      EXPECT_NE(a0.x, p.x) << "along the slanted edge, not straight above";
    }
    // The second pair has no spread left: both of its strokes run from the apex to P itself.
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
  // The first trace adds neither a taper nor an error, so the single error belongs to the second
  // trace.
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
    // Rounded corners on a 1 mm circle; i = 1000 gives the top point (0, 1 mm), where the
    // northward trace crosses the outline.
    pts.push_back({static_cast<int32_t>(std::lround(kMm * std::cos(a))), static_cast<int32_t>(std::lround(kMm * std::sin(a)))});
  }
  PadPlane(shape, 1, 1, pts);
  Place(shape, "R", 0, 0);
  SmdPlaneHit hit;
  ASSERT_TRUE(SmdPlanePadAtPoint(1, 1, {0, kMm / 2}, SmdFigTrace(*Trace(1, {0, 0}, {0, 5 * kMm}), 1), &hit));
  // The converted outline holds one entry more than the 4000 corners handed in.
  EXPECT_EQ(hit.pad.poly.size(), size_t(n) + 1);
  EXPECT_NEAR(hit.cross.y, kMm, 2);
}

}  // namespace
