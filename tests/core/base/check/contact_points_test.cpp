#include "core/base/check/contact_points.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/core/base/check/check_test_util.h"

namespace {

// Arcs about the origin with radius 1000.
DRCLA Circle(int32_t cx, int32_t cy, int32_t r, int32_t w = 100) { return Arc(cx + r, cy, cx + r, cy, cx, cy, r, w); }

TEST(LineArcContact, ClassesByDistanceFromTheCentre) {
  const DRCLA circle = Circle(0, 0, 1000);
  const DrcCheckResult r = Result(50);  // reach 150, allowance 100
  struct Case {
    const char* what;
    int32_t y;
    int want;
    FmtXY p, q;
  } cases[] = {
      {"cutting", 500, 3, {866, 500}, {866, 500}},
      {"touching within the allowance", 1100, 4, {0, 1100}, {0, 1000}},
      {"apart, within reach", 1120, 1, {0, 1120}, {0, 1000}},
      {"a horizontal line at exactly the reach", 1150, 1, {0, 1150}, {0, 1000}},
      {"beyond the reach", 1151, 0, {}, {}},
  };
  for (const Case& c : cases) {
    FmtXY out[2] = {};
    EXPECT_EQ(drcLineArcCrossPointCalc(Line(-2000, c.y, 2000, c.y, 100), circle, out, &r), c.want) << c.what;
    if (c.want == 0) continue;
    EXPECT_EQ(out[0].x, c.p.x) << c.what;
    EXPECT_EQ(out[0].y, c.p.y) << c.what;
    EXPECT_EQ(out[1].x, c.q.x) << c.what;
    EXPECT_EQ(out[1].y, c.q.y) << c.what;
  }
}

TEST(LineArcContact, CutPointBeyondTheEndOfAFallingLine) {
  // The falling line y = -x + 200 cuts the circle at P (-600, 800) and
  // Q (800, -600). The arc covers 270..360 degrees, so only Q is on it, and Q
  // lies just beyond the line's lower end (790, -590): the pair is that end
  // and Q. (Taking the start by the extent test's code would miss it.)
  const DRCLA arc = Arc(0, -1000, 1000, 0, 0, 0, 1000, 20);
  const DRCLA line = Line(-700, 900, 790, -590, 20);
  const DrcCheckResult r = Result(10);  // reach 30
  FmtXY out[2] = {};
  ASSERT_EQ(drcLineArcCrossPointCalc(line, arc, out, &r), 1);
  EXPECT_EQ(out[0].x, 790);
  EXPECT_EQ(out[0].y, -590);
  EXPECT_NEAR(out[1].x, 800, 1);
  EXPECT_NEAR(out[1].y, -600, 1);
  // Mirrored in x the line rises and the point on the arc lies beyond its
  // start; that cut point comes first.
  const DRCLA arc2 = Arc(-1000, 0, 0, -1000, 0, 0, 1000, 20);
  const DRCLA line2 = Line(-790, -590, 700, 900, 20);
  ASSERT_EQ(drcLineArcCrossPointCalc(line2, arc2, out, &r), 1);
  EXPECT_NEAR(out[0].x, -800, 1);
  EXPECT_NEAR(out[0].y, -600, 1);
  EXPECT_EQ(out[1].x, -790);
  EXPECT_EQ(out[1].y, -590);
}

TEST(ArcArcContact, ClassesByDistanceOfTheCentres) {
  const DrcCheckResult r = Result(50);  // reach 150, allowance 100
  struct Case {
    const char* what;
    DRCLA a, b;
    int want;
  } cases[] = {
      {"apart, within reach", Circle(0, 0, 1000), Circle(2120, 0, 1000), 1},
      {"touching outside", Circle(0, 0, 1000), Circle(2050, 0, 1000), 4},
      {"beyond reach", Circle(0, 0, 1000), Circle(2150, 0, 1000), 0},
      {"crossing", Circle(0, 0, 1000), Circle(1000, 0, 1000), 3},
      {"touching inside", Circle(0, 0, 1000), Circle(480, 0, 500), 4},
      {"inside, within reach", Circle(0, 0, 1000), Circle(380, 0, 500), 1},
      {"inside, out of reach", Circle(0, 0, 1000), Circle(300, 0, 500), 0},
      {"concentric full circles within reach", Circle(0, 0, 1000), Circle(0, 0, 900), 1},
      {"concentric full circles out of reach", Circle(0, 0, 1000), Circle(0, 0, 800), 0},
      {"concentric arcs touching", Arc(1000, 0, 0, 1000, 0, 0, 1000, 100), Arc(0, 950, -950, 0, 0, 0, 950, 100), 4},
      {"concentric arcs apart in angle", Arc(1000, 0, 0, 1000, 0, 0, 1000, 100), Arc(-950, 0, 0, -950, 0, 0, 950, 100), 0},
      {"facing points off the arcs", Arc(0, 1000, -1000, 0, 0, 0, 1000, 100), Circle(2120, 0, 1000), 0},
  };
  for (const Case& c : cases) {
    FmtXY out[2] = {};
    EXPECT_EQ(drcArcArcCrossPointCalc(c.a, c.b, out, &r), c.want) << c.what;
  }
  FmtXY out[2];
  ASSERT_EQ(drcArcArcCrossPointCalc(Circle(0, 0, 1000), Circle(2120, 0, 1000), out, &r), 1);
  EXPECT_EQ(out[0].x, 1000);
  EXPECT_EQ(out[1].x, 1120);
  ASSERT_EQ(drcArcArcCrossPointCalc(Circle(0, 0, 1000), Circle(0, 0, 900), out, &r), 1);
  EXPECT_EQ(out[0].x, 1000);
  EXPECT_EQ(out[1].x, 900);
  ASSERT_EQ(drcArcArcCrossPointCalc(Circle(0, 0, 1000), Circle(1000, 0, 1000), out, &r), 3);
  EXPECT_NEAR(out[0].x, 500, 1);  // truncated
  EXPECT_EQ(std::abs(out[0].y), 866);
}

}  // namespace
