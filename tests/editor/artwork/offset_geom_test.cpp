// The offset's point and box routines on hand-made records: which side of a
// line or arc a point lies, whether a point is within an arc's span, the
// box of an arc, the crossings of circles, and the side flip of a vertical
// line between slanted ones.
#include "editor/artwork/offset_geom.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

PcbLineRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PcbLineRec r{};
  r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
  OffsetRecCalc(&r);
  return r;
}
// Counterclockwise from (x1, y1) to (x2, y2) around (cx, cy).
PcbLineRec Arc(int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PcbLineRec a{};
  a.mode = kPcbArc;
  a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
  a.dx = cx, a.dy = cy, a.length = r;
  return a;
}

TEST(OffsetGeom, SideOfAPoint) {
  struct Case {
    const char* what;
    PcbLineRec e;
    int32_t x, y;
    int want;
  };
  const PcbLineRec quarter = Arc(0, 0, 1000, 1000, 0, 0, 1000);
  const Case cases[] = {
      {"left of rightward", Line(0, 0, 1000, 0), 500, 10, 0},
      {"right of rightward", Line(0, 0, 1000, 0), 500, -10, 1},
      {"left of leftward", Line(1000, 0, 0, 0), 500, -10, 0},
      {"left of upward", Line(0, 0, 0, 1000), -10, 500, 0},
      {"right of upward", Line(0, 0, 0, 1000), 10, 500, 1},
      {"beyond the end, still left", Line(0, 0, 1000, 0), 5000, 10, 0},
      {"inside the circle", quarter, 100, 100, 1},
      {"outside within the span", quarter, 2000, 2000, 0},
      {"outside beyond the span", quarter, -2000, -2000, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetSideOfPoint(c.e, c.x, c.y), c.want) << c.what;
}

TEST(OffsetGeom, PointWithinAnArcsSpan) {
  const PcbLineRec quarter = Arc(0, 0, 1000, 1000, 0, 0, 1000);
  const PcbLineRec wrapping = Arc(0, 0, 1000, 0, -1000, 0, 1000);  // through +x
  const PcbLineRec full = Arc(0, 0, 1000, 1000, 0, 1000, 0);
  EXPECT_EQ(OffsetPointOnArc(707, 707, quarter), 0);
  EXPECT_EQ(OffsetPointOnArc(-707, 707, quarter), 1);
  EXPECT_EQ(OffsetPointOnArc(1000, 0, wrapping), 0);
  EXPECT_EQ(OffsetPointOnArc(-1000, 0, wrapping), 1);
  EXPECT_EQ(OffsetPointOnArc(-1000, 0, full), 0);
}

TEST(OffsetGeom, ArcBoxTakesInTheAxesItCrosses) {
  struct Case {
    const char* what;
    PcbLineRec arc;
    int32_t minx, miny, maxx, maxy;
  };
  const Case cases[] = {
      {"first quarter", Arc(0, 0, 1000, 1000, 0, 0, 1000), 0, 0, 1000, 1000},
      {"upper half", Arc(0, 0, 1000, 1000, 0, -1000, 0), -1000, 0, 1000, 1000},
      {"through +x", Arc(0, 0, 1000, 0, -1000, 0, 1000), 0, -1000, 1000, 1000},
      {"full turn", Arc(0, 0, 1000, 1000, 0, 1000, 0), -1000, -1000, 1000, 1000},
      {"almost full", Arc(0, 0, 1000, 707, 707, 708, 706), -1000, -1000, 1000, 1000},
  };
  for (const Case& c : cases) {
    int32_t a, b, x, y;
    OffsetArcBox(c.arc, &a, &b, &x, &y);
    EXPECT_EQ(a, c.minx) << c.what;
    EXPECT_EQ(b, c.miny) << c.what;
    EXPECT_EQ(x, c.maxx) << c.what;
    EXPECT_EQ(y, c.maxy) << c.what;
  }
  // The record box skips what the masks name.
  const PcbLineRec recs[2] = {Line(0, 0, 10, 10), Arc(0, 0, 1000, 1000, 0, -1000, 0)};
  int32_t a = INT32_MAX, b = INT32_MAX, x = INT32_MIN, y = INT32_MIN;
  OffsetRecBox(kPcbArc, 0, 2, recs, &a, &b, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
}

TEST(OffsetGeom, CirclesCross) {
  int32_t xs[2], ys[2];
  EXPECT_EQ(OffsetCrossArcArc(Arc(0, 0, 1000, 1000, 0, 0, 1000), Arc(0, 0, 1000, 0, 1000, -1000, 0), xs, ys), 3);
  EXPECT_EQ(OffsetCrossArcArc(Arc(0, 0, 1000, 1000, 0, 0, 1000), Arc(0, 0, 900, 900, 0, 0, 900), xs, ys), 0);
  ASSERT_EQ(OffsetCrossArcArc(Arc(0, 0, 1000, 1000, 0, 0, 1000), Arc(2000, 0, 1000, 0, 0, 0, 0), xs, ys), 1);
  EXPECT_EQ(xs[0], 1000);
  ASSERT_EQ(OffsetCrossArcArc(Arc(0, 0, 1000, 1000, 0, 0, 1000), Arc(1000, 0, 1000, 0, 0, 0, 0), xs, ys), 2);
  EXPECT_EQ(xs[0], 500);
  EXPECT_EQ(ys[0], 866);
  EXPECT_EQ(ys[1], -866);
}

// A normalised vertical line runs upward. Between a line arriving from the
// left and one leaving upward the side stays; leaving downward it flips
// (the stored downward line runs up into the corner).
TEST(OffsetGeom, SideFlipAtVerticalLines) {
  const PcbLineRec in = Line(0, 0, 1000, 0);
  EXPECT_EQ(OffsetSideFlip(in, Line(1000, 0, 1000, 1000)), 0);
  EXPECT_EQ(OffsetSideFlip(in, Line(1000, -1000, 1000, 0)), 1);
  EXPECT_EQ(OffsetSideFlip(in, Line(1000, 0, 2000, 0)), 0);
  EXPECT_EQ(OffsetSideFlip(Line(0, 0, 0, 1000), Line(0, 1000, 1000, 1000)), 0);
  // Down a vertical line (against its stored direction), then left or right.
  EXPECT_EQ(OffsetSideFlip(Line(0, -1000, 0, 0), Line(-1000, -1000, 0, -1000)), 0);
  EXPECT_EQ(OffsetSideFlip(Line(0, -1000, 0, 0), Line(0, -1000, 1000, -1000)), 1);
}

}  // namespace
