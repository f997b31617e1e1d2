#include "core/db/planes/plane_hit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::CCW;
using planes_test::CW;
using planes_test::P;
using planes_test::PlanePage;
using planes_test::S;
using planes_test::Square;

constexpr int32_t kSide = 100000;

// Plane-line 1 is 10000 wide (a stroke reaching 5000 either side).
struct PlaneHit : PlanePage {
  void SetUp() override {
    PlanePage::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TPL_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TPL_GetLineWidth(ctx, TPL_Of(ctx), 1), 10000);
  }
  // A square outline at the origin with an island, its area set.
  DataPH* SquareWithIsland() {
    DataPH* h = Make({{kPzbOutlineHead, 0, 0, Square(0, 0, false, kSide)},
                      {kPzbIslandHead, 20000, 20000, Square(0, 0, false, 10000)}});
    SetArea(h, 0, 0, kSide, kSide);
    return h;
  }
  static void SetArea(DataPH* h, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
    h->area[0] = minx;
    h->area[1] = miny;
    h->area[2] = maxx;
    h->area[3] = maxy;
  }
  int32_t Hit(DataPH* h, FmtXY p, int32_t* rec, int32_t t = 10) { return pZB_PointOnPlane(ctx, h, p, t, t, rec); }
};

TEST_F(PlaneHit, PointsOnTheOutlineReportTheSideTestedFirst) {
  DataPH* h = SquareWithIsland();
  const PzbRec* r = Recs(h);
  struct Case {
    FmtXY p;
    int32_t head, record;
  } cases[] = {
      {{0, 0}, 0, 2},              // the start point
      {{kSide, 0}, 0, 2},          // a corner comes with the side that ends there
      {{kSide, kSide}, 0, 3},
      {{50000, 8}, 0, 2},          // on the side between
      {{-8, -8}, 0, 2},            // 11 from the corner: the stroke's half width counts there
      {{kSide + 5005, 50000}, 0, 3},   // on the stroke's drawn width, outside the side
      {{50000, -5005}, 0, 2},          // the same below the first side
      {{kSide + 5015, 50000}, -1, -1}, // past the stroke and the tolerance
      {{50000, 50000}, -1, -1},    // the interior
      {{50000, 5020}, -1, -1},     // just past the stroke and the tolerance
      {{25000, 20000}, 6, 8},      // the island's first side
      {{20000, 25000}, 6, 8},      // the island is narrower than the stroke: its first side's end holds this
      {{-8, 50000}, 0, 5},         // the outline's last side, ending at the closing record
      {{-20000, 0}, -1, -1},       // outside the area
  };
  for (const Case& c : cases) {
    int32_t rec = -1;
    EXPECT_EQ(Hit(h, c.p, &rec), c.head) << c.p.x << "," << c.p.y;
    EXPECT_EQ(rec, c.record) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(pZB_PointOnLine({0, 0}, &r[2], &r[3], {0, 0}, 10, 10), 1);
  EXPECT_EQ(pZB_PointOnLine({0, 0}, &r[3], &r[4], {kSide, kSide}, 10, 10), 2);
  EXPECT_EQ(pZB_PointOnLine({0, 0}, &r[3], &r[4], {kSide, 50000}, 10, 10), 3);
  EXPECT_EQ(pZB_PointOnLine({0, 0}, &r[3], &r[4], {0, 50000}, 10, 10), 0);
  EXPECT_EQ(pZB_PointOnFugure(ctx, 6, h, {25000, 20000}, 10, 10), 8);
}

TEST_F(PlaneHit, NoToleranceMissesEverything) {
  DataPH* h = SquareWithIsland();
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{50000, 0}, FmtXY{20000, 20000}}) EXPECT_EQ(Hit(h, p, nullptr, 0), -1);
}

TEST_F(PlaneHit, AFullCircleIsHitInEveryDirection) {
  const int32_t r = 50000;
  DataPH* h = Make({{kPzbOutlineHead, 1000, 2000, {{P, r, 0}, {S, r, 0}, {CCW, 0, 0, r}}}});
  SetArea(h, 1000 - r, 2000 - r, 1000 + r, 2000 + r);
  for (int deg = 0; deg < 360; deg += 15) {
    double a = deg * 3.141592653589793 / 180;
    FmtXY p{1000 + int32_t(std::lround(r * std::cos(a))), 2000 + int32_t(std::lround(r * std::sin(a)))};
    int32_t rec = -1;
    EXPECT_EQ(Hit(h, p, &rec), 0) << deg;
    EXPECT_EQ(rec, 3) << deg;  // an arc is reported by its centre
  }
  EXPECT_EQ(Hit(h, {1000, 2000}, nullptr), -1);
}

// An arch: up the left side, clockwise over the top of the circle about
// (50000, 100000), down the right side. Only the upper half is stroke.
TEST_F(PlaneHit, AnArcIsHitOnlyOverItsRange) {
  DataPH* h = Make({{kPzbOutlineHead, 0, 0,
                     {{P, 0, 0}, {S, 0, 0}, {P, 0, kSide}, {CW, 50000, kSide, 50000}, {P, kSide, kSide}, {P, kSide, 0}}}});
  SetArea(h, 0, 0, kSide, 150000);
  const PzbRec* r = Recs(h);
  int32_t rec = -1;
  EXPECT_EQ(Hit(h, {50000, 150000}, &rec), 0);
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(Hit(h, {50000, 155005}, &rec), 0) << "on the stroke's drawn width above the arc";
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(Hit(h, {50000, 155015}, nullptr), -1);
  EXPECT_EQ(Hit(h, {50000, 50000}, nullptr), -1);  // the circle's lower half
  EXPECT_EQ(pZB_PointOnArc({0, 0}, &r[3], &r[4], &r[5], {0, kSide}, 10, 10), 1);
  EXPECT_EQ(pZB_PointOnArc({0, 0}, &r[3], &r[4], &r[5], {kSide, kSide}, 10, 10), 2);
  EXPECT_EQ(pZB_PointOnArc({0, 0}, &r[3], &r[4], &r[5], {50000, 150000}, 10, 10), 3);
}

TEST_F(PlaneHit, TheArcCheckHoldsItsEndDirections) {
  const int32_t t = 10;
  const FmtXY c{0, 0}, s{1000, 0}, e{0, 1000};
  EXPECT_EQ(pZB_PointOnArc_Check(&t, {1000, 0}, s, e, c, 1000), 1);
  EXPECT_EQ(pZB_PointOnArc_Check(&t, {0, 1005}, s, e, c, 1000), 1);
  EXPECT_EQ(pZB_PointOnArc_Check(&t, {-1000, 0}, s, e, c, 1000), 0);
  EXPECT_EQ(pZB_PointOnArc_Check(&t, {-1000, 0}, s, s, c, 1000), 1);  // a full circle
  EXPECT_EQ(pZB_PointOnArc_Check(&t, {0, 1020}, s, e, c, 1000), 0);
}

TEST_F(PlaneHit, TheAreaCheckGrowsByHalfTheWidth) {
  const MinMaxRect box{0, 0, 100, 100};
  EXPECT_EQ(pZB_Point_AreaCheck(21, &box, {110, 50}), 1);
  EXPECT_EQ(pZB_Point_AreaCheck(21, &box, {111, 50}), 0);
  EXPECT_EQ(pZB_Point_AreaCheck(0, &box, {0, 100}), 1);
}

TEST_F(PlaneHit, AContourRunningPastThePageIsAMiss) {
  DataPH* h = SquareWithIsland();
  Recs(h)[6].head.n = 50;
  EXPECT_EQ(Hit(h, {25000, 20000}, nullptr), -1);
  EXPECT_EQ(pZB_PointOnFugure(ctx, 6, h, {25000, 20000}, 10, 10), -1);
  EXPECT_EQ(Hit(h, {0, 0}, nullptr), 0);  // the outline before it still answers
}

}  // namespace
