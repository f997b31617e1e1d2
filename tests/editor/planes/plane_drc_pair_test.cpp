// The plane check's pair test on hand-made primitives: crossings, meetings
// at an end, coincidences and the pad tests of a positive clearance.
#include "editor/planes/plane_drc_pair.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Feeds hand-made lines, arcs and circles in pairs to the pair test and compares the returned code
// and the result record. The rows expect 0 for no finding, 1 for near, 3 for a crossing and 6 for
// two equal primitives. A line keeps its direction in dx and dy, while an arc keeps its centre
// there and its radius in length. Seg puts 1 in length for every line, so that field does not
// measure the line here.
DRCLA Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA p{};
  p.kind = kDrclaLine;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  p.dx = x2 - x1, p.dy = y2 - y1;
  p.length = 1;
  return p;
}
// Counterclockwise from start to end about (cx, cy).
DRCLA Arc(int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DRCLA p{};
  p.kind = kDrclaArc;
  p.flags = kDrclaFlagArc;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  // The centre and the radius are stored as given; the caller must choose ends that lie on that
  // circle.
  p.dx = cx, p.dy = cy, p.length = r;
  return p;
}
// Start and end are the same point, which stands for the full turn and not for an empty arc.
DRCLA Circle(int32_t cx, int32_t cy, int32_t r) { return Arc(cx, cy, r, cx + r, cy, cx + r, cy); }

struct Case {
  const char* what;
  DRCLA a, b;
  int zeroWidth;
  int code;
};

TEST(PlaneDrcPair, CodesOfPrimitivePairs) {
  // Touching is not crossing: against a circle of radius 100 the line at y = 100 gives 0, while
  // the one at y = 50 cuts it at x near -87 and 87 and gives 3. The arc from (100, 0) to (-100, 0)
  // runs over the top, so the line at y = -50 misses it.
  const Case cases[] = {
      {"segments meeting at an end", Seg(0, 0, 1000, 0), Seg(1000, 0, 1000, 1000), 1, 0},
      {"crossing interiors", Seg(0, 0, 1000, 1000), Seg(0, 1000, 1000, 0), 1, 3},
      {"crossing slanted lines", Seg(0, 0, 1000, 300), Seg(100, 700, 900, -200), 1, 3},
      {"an end on the other's body", Seg(0, 0, 1000, 0), Seg(500, 0, 500, 1000), 1, 0},
      {"collinear overlap", Seg(0, 0, 1000, 0), Seg(500, 0, 1500, 0), 1, 3},
      {"collinear, end to end", Seg(0, 0, 1000, 0), Seg(1000, 0, 2000, 0), 1, 0},
      {"parallel apart", Seg(0, 0, 1000, 0), Seg(0, 10, 1000, 10), 1, 0},
      {"parallel apart, plane width", Seg(0, 0, 1000, 0), Seg(0, 10, 1000, 10), 0, 0},
      {"line through a circle", Seg(-200, 0, 200, 0), Circle(0, 0, 100), 1, 3},
      {"circle and line, either order", Circle(0, 0, 100), Seg(-200, 50, 200, 50), 1, 3},
      {"line tangent to a circle", Seg(-200, 100, 200, 100), Circle(0, 0, 100), 1, 0},
      {"line outside an arc's sweep", Seg(-200, -50, 0, -50), Arc(0, 0, 100, 100, 0, -100, 0), 1, 0},
      {"line ending inside a circle", Seg(-50, 0, 50, 0), Circle(0, 0, 100), 1, 0},
      {"crossing circles", Circle(0, 0, 100), Circle(150, 0, 100), 1, 3},
      {"circles apart", Circle(0, 0, 100), Circle(300, 0, 100), 1, 0},
      {"arcs meeting at an end", Arc(0, 0, 100, 100, 0, 0, 100), Arc(0, 200, 100, 0, 100, 100, 200), 1, 0},
      {"equal arcs", Arc(0, 0, 100, 100, 0, 0, 100), Arc(0, 0, 100, 100, 0, 0, 100), 1, 6},
  };
  for (const Case& c : cases) {
    DRCLA a = c.a, b = c.b;
    // A zeroed record means a clearance of 0, which keeps the pad tests from reporting.
    DrcCheckResult rec{};
    EXPECT_EQ(PlaneDrc_CheckPair(&a, &b, 1000, -1000, &rec, c.zeroWidth), c.code) << c.what;
    EXPECT_EQ(rec.errorClass, c.code) << c.what;
  }
}

TEST(PlaneDrcPair, ContactAndSameRecords) {
  DRCLA a = Seg(0, 0, 1000, 1000), b = Seg(0, 1000, 1000, 0);
  DrcCheckResult rec{};
  ASSERT_EQ(PlaneDrc_CheckPair(&a, &b, 1000, -1000, &rec, 0), 3);
  EXPECT_EQ(rec.distance, 0);
  // The two diagonals meet in the middle of the square of 1000.
  EXPECT_EQ(rec.ax, 500);
  EXPECT_EQ(rec.ay, 500);
  EXPECT_EQ(rec.spare[0], 500 - 1000) << "contact size h + C";
  EXPECT_EQ(rec.clearance, 0) << "the plane check's reach";

  DRCLA s = Seg(10, 20, 30, 40), t = Seg(10, 20, 30, 40);
  rec = DrcCheckResult{};
  // A stale value, to show that the check writes the 0 itself.
  rec.distance = 99;
  ASSERT_EQ(PlaneDrc_CheckPair(&s, &t, 1000, -1000, &rec, 1), 6);
  EXPECT_EQ(rec.distance, 0);
  // For equal primitives the two points are the ends of the shared segment, not a pair of nearest
  // points.
  EXPECT_EQ((std::array{rec.ax, rec.ay, rec.bx, rec.by}), (std::array{10, 20, 30, 40}));
}

// With a positive clearance in the record (as the board rule check gives),
// ends within reach of the other primitive are near, and a pad sitting on
// the other's end overlaps.
TEST(PlaneDrcPair, PadTestsReportOnlyWithAReach) {
  struct Row {
    const char* what;
    DRCLA a, b;
    int32_t clearance;
    int code;
  } rows[] = {
      {"parallel within reach", Seg(0, 0, 1000, 0), Seg(0, 100, 1000, 100), 200, 1},
      {"parallel out of reach", Seg(0, 0, 1000, 0), Seg(0, 300, 1000, 300), 200, 0},
      {"parallel, reach 0", Seg(0, 0, 1000, 0), Seg(0, 100, 1000, 100), 0, 0},
      {"arc end near a line", Arc(0, 0, 100, 100, 0, 0, 100), Seg(150, -500, 150, 500), 100, 1},
  };
  for (const Row& r : rows) {
    DRCLA a = r.a, b = r.b;
    DrcCheckResult rec{};
    rec.clearance = r.clearance;
    EXPECT_EQ(PlaneDrc_CheckPair(&a, &b, 0, 0, &rec, 1), r.code) << r.what;
  }
}

}  // namespace
