// Crossing points of figure lines and arcs: the kinds' pairs, the on-element
// flags, and the arcs the second form leaves out.
#include "editor/figure/fig_cross.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/db/figures/figure_record.h"

namespace {

QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  r.kind = kFigKindLine;
  r.u.ends = {x1, y1, x2, y2};
  return r;
}

// Counterclockwise from start to end about (cx, cy).
QNFigRec Arc(int32_t cx, int32_t cy, int32_t radius, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             int16_t kind = kFigKindArcCcw) {
  QNFigRec r{};
  r.kind = kind;
  r.length = radius;
  r.p.centre = {cx, cy};
  r.u.ends = {x1, y1, x2, y2};
  return r;
}

// The first quadrant of the circle of radius 1000 about the origin.
const QNFigRec kQuarter = Arc(0, 0, 1000, 1000, 0, 0, 1000);

constexpr uint32_t kUntouched = 0xDEADu;

struct Result {
  int n;
  FmtXY points[3];
  uint32_t flags[3];
};

Result Cross(const QNFigRec& a, const QNFigRec& b, bool second = false) {
  Result r{};
  for (int i = 0; i < 3; ++i) r.points[i] = {-7, -7}, r.flags[i] = kUntouched;
  r.n = second ? PdlCrossPoints2(&a, &b, r.points, r.flags) : PdlCrossPoints(&a, &b, r.points, r.flags);
  return r;
}

bool Near(FmtXY p, int32_t x, int32_t y) { return std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1; }

TEST(FigCross, LinesCrossAtMostOnceWithTheirExtensionsFlagged) {
  struct Case {
    const char* what;
    QNFigRec a, b;
    int n;
    FmtXY at;
    uint32_t flags;
  } cases[] = {
      {"parallel", Line(0, 0, 1000, 0), Line(0, 100, 1000, 100), 0, {}, 0},
      {"collinear", Line(0, 0, 1000, 0), Line(2000, 0, 3000, 0), 0, {}, 0},
      {"on both", Line(0, 0, 1000, 1000), Line(0, 1000, 1000, 0), 1, {500, 500}, 0},
      {"beyond the second", Line(0, 0, 1000, 0), Line(500, 100, 500, 900), 1, {500, 0}, kCrossOffSecond},
      {"beyond the first", Line(500, 100, 500, 900), Line(0, 0, 1000, 0), 1, {500, 0}, kCrossOffFirst},
      {"beyond both", Line(0, 0, 100, 0), Line(500, 100, 500, 900), 1, {500, 0}, kCrossOffFirst | kCrossOffSecond},
  };
  for (const Case& c : cases) {
    for (bool second : {false, true}) {
      const Result r = Cross(c.a, c.b, second);
      ASSERT_EQ(r.n, c.n) << c.what;
      if (c.n == 0) {
        EXPECT_EQ(r.flags[0], kUntouched) << c.what;
        continue;
      }
      EXPECT_TRUE(Near(r.points[0], c.at.x, c.at.y)) << c.what;
      EXPECT_EQ(r.flags[0], c.flags) << c.what;
      EXPECT_EQ(r.flags[1], kUntouched) << c.what << ": only the points found are written";
    }
  }
}

TEST(FigCross, ALineMeetsTheArcsWholeCircleWithTheSweepFlaggedByPosition) {
  // Below the quarter's sweep: both points lie on the line but off the arc.
  const QNFigRec below = Line(-2000, -500, 2000, -500);
  Result r = Cross(below, kQuarter);
  ASSERT_EQ(r.n, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.flags[i], kCrossOffSecond);
    EXPECT_TRUE(Near(r.points[i], 866, -500) || Near(r.points[i], -866, -500));
  }
  EXPECT_FALSE(Near(r.points[0], r.points[1].x, r.points[1].y));
  r = Cross(kQuarter, below);  // the arc first: the flag follows the position
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ(r.flags[0], kCrossOffFirst);
  EXPECT_EQ(r.flags[1], kCrossOffFirst);

  // A short vertical line through the sweep: one point on both, the other on
  // the line's extension and off the arc.
  r = Cross(Line(500, 0, 500, 2000), kQuarter);
  ASSERT_EQ(r.n, 2);
  for (int i = 0; i < 2; ++i) {
    if (r.points[i].y > 0) {
      EXPECT_TRUE(Near(r.points[i], 500, 866));
      EXPECT_EQ(r.flags[i], 0u);
    } else {
      EXPECT_TRUE(Near(r.points[i], 500, -866));
      EXPECT_EQ(r.flags[i], kCrossOffFirst | kCrossOffSecond);
    }
  }

  // The same quarter written clockwise from its other end is the same arc.
  r = Cross(Line(500, 0, 500, 2000), Arc(0, 0, 1000, 0, 1000, 1000, 0, kFigKindArcCw));
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ((r.flags[0] & kCrossOffSecond) ^ (r.flags[1] & kCrossOffSecond), kCrossOffSecond)
      << "one point on the sweep, one off it";

  EXPECT_EQ(Cross(Line(-2000, 1500, 2000, 1500), kQuarter).n, 0);  // misses the circle
}

TEST(FigCross, ArcsSharingAnEndOrACircleAreCrossingsOnlyForTheFirstForm) {
  // The quarter and the lower-left quarter of the circle about (1000, 1000)
  // meet at both their ends.
  const QNFigRec lens = Arc(1000, 1000, 1000, 0, 1000, 1000, 0);
  Result r = Cross(kQuarter, lens);
  ASSERT_EQ(r.n, 2);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Near(r.points[i], 1000, 0) || Near(r.points[i], 0, 1000));
  EXPECT_EQ(Cross(kQuarter, lens, true).n, 0);

  // Two arcs of one circle: every point is shared. The first form answers
  // within its two slots; the second leaves them out.
  const QNFigRec otherQuarter = Arc(0, 0, 1000, -1000, 0, 0, -1000);
  r = Cross(kQuarter, otherQuarter);
  EXPECT_GE(r.n, 1);
  EXPECT_LE(r.n, 2);
  EXPECT_EQ(r.flags[2], kUntouched);
  EXPECT_EQ(r.points[2].x, -7);
  EXPECT_EQ(Cross(kQuarter, otherQuarter, true).n, 0);

  // Crossing arcs without a shared end: both forms give the crossings.
  const QNFigRec crossing = Arc(1000, 0, 1000, 1000, 1000, 1000, -1000);  // the left half about (1000, 0)
  for (bool second : {false, true}) {
    r = Cross(kQuarter, crossing, second);
    ASSERT_EQ(r.n, 2) << second;
    for (int i = 0; i < 2; ++i) {
      if (r.points[i].y > 0) {
        EXPECT_TRUE(Near(r.points[i], 500, 866));
        EXPECT_EQ(r.flags[i], 0u);
      } else {
        EXPECT_TRUE(Near(r.points[i], 500, -866));
        EXPECT_EQ(r.flags[i], kCrossOffFirst);
      }
    }
  }
  EXPECT_EQ(Cross(kQuarter, Arc(5000, 0, 1000, 6000, 0, 5000, 1000)).n, 0);  // apart
}

TEST(FigCross, OtherKindsHaveNoCrossings) {
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.p.pos = {0, 0};
  EXPECT_EQ(Cross(via, Line(-100, 0, 100, 0)).n, 0);
  EXPECT_EQ(Cross(Line(-100, 0, 100, 0), via, true).n, 0);
}

}  // namespace
