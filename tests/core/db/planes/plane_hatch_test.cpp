#include "core/db/planes/plane_hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/heap/heap.h"
#include "tests/core/db/planes/plane_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using planes_test::CCW;
using planes_test::Contour;
using planes_test::MakePlane;
using planes_test::P;
using planes_test::Pt;
using planes_test::Recs;
using planes_test::S;
using planes_test::Square;

constexpr int32_t kSide = 1000000;

// Plane-line 1 draws with aperture 1, 0.2 mm unless a test sets it.
struct PlaneHatch : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    SetAperture(1, 20000, 20000);
  }
  // The strokes of a plane, or none.
  std::vector<HatchLine> Hatch(const std::vector<Contour>& contours, int32_t angle = 0) {
    DataPH* h = MakePlane(contours);
    Recs(h)[0].head.hatchAngle = angle;
    HatchLineList* list = PZB_Hatching(ctx, h);
    if (!list) return {};
    // last is the index of the final stroke, not a count, hence the + 1.
    std::vector<HatchLine> out(list->line, list->line + list->last + 1);
    MemFree(nullptr, list, "test");
    return out;
  }
  static Contour Outline(std::vector<Pt> records) { return {kPzbOutlineHead, 0, 0, std::move(records)}; }
};

TEST_F(PlaneHatch, ASquareIsHatchedBackAndForth) {
  auto lines = Hatch({Outline(Square(0, 0, false, kSide))});
  ASSERT_EQ(lines.size(), 66u);  // 15000, 30000, ..., 990000
  // Strokes alternate in direction, so each starts on the side where the one before it ended.
  EXPECT_EQ(lines[0], (HatchLine{995000, 15000, 5000, 15000}));
  EXPECT_EQ(lines[1], (HatchLine{5000, 30000, 995000, 30000}));
  EXPECT_EQ(lines[65].y1, 990000);
}

TEST_F(PlaneHatch, AnyOtherAngleGivesVerticalStrokes) {
  auto lines = Hatch({Outline(Square(0, 0, false, kSide))}, 900);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], (HatchLine{15000, 995000, 15000, 5000}));
  EXPECT_EQ(lines[1], (HatchLine{30000, 5000, 30000, 995000}));
}

TEST_F(PlaneHatch, AnIslandSplitsTheStrokesThatCrossIt) {
  auto lines = Hatch({Outline(Square(0, 0, false, kSide)), {kPzbIslandHead, 400500, 400500, Square(0, 0, false, 200000)}});
  ASSERT_EQ(lines.size(), 66u + 14u);  // scan lines 405000 to 600000 meet the island
  std::vector<HatchLine> at405000;
  for (const HatchLine& l : lines)
    if (l.y1 == 405000) at405000.push_back(l);
  ASSERT_EQ(at405000.size(), 2u);  // the 27th line runs from right to left
  EXPECT_EQ(at405000[0], (HatchLine{995000, 405000, 605500, 405000}));
  EXPECT_EQ(at405000[1], (HatchLine{395500, 405000, 5000, 405000}));
}

TEST_F(PlaneHatch, AScanLineThroughVerticesMovesOnAndLaterLinesKeepTheShift) {
  const int32_t m = 510000;  // 34 steps above the lowest vertex
  auto lines = Hatch({Outline({{P, m, 0}, {S, m, 0}, {P, 2 * m, m}, {P, m, 2 * m}, {P, 0, m}})});
  std::vector<int32_t> ys;
  for (const HatchLine& l : lines) ys.push_back(l.y1);
  ASSERT_GE(ys.size(), 35u);
  EXPECT_EQ(ys[32], 495000);
  EXPECT_EQ(ys[33], m + 100);
  EXPECT_EQ(ys[34], m + 100 + 15000);
}

TEST_F(PlaneHatch, ANeckOfTwiceTheOverlapOrLessGetsNoStroke) {
  // Tall strips: the two crossings of each line lie their width apart.
  EXPECT_TRUE(Hatch({Outline({{P, 0, 0}, {S, 0, 0}, {P, 10000, 0}, {P, 10000, kSide}, {P, 0, kSide}})}).empty());
  // The overlap takes 5000 from each end: a width of 10000 leaves nothing, 10002 leaves a stroke
  // of 2 units.
  auto lines = Hatch({Outline({{P, 0, 0}, {S, 0, 0}, {P, 10002, 0}, {P, 10002, kSide}, {P, 0, kSide}})});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (HatchLine{5002, 15000, 5000, 15000}));
}

TEST_F(PlaneHatch, ACircleIsHatchedInsideItsStroke) {
  SetAperture(1, 100000, 100000);  // 1 mm: the overlap is capped at 0.175 mm
  const int32_t r = 500000;
  auto lines = Hatch({Outline({{P, r, 0}, {S, r, 0}, {CCW, 0, 0, r}})});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].y1, -417500);
  EXPECT_EQ(lines[1].y1, -417500 + 82500);
  // Half the chord at the first line, worked in millimetres with radius 5 and height 4.175, then
  // scaled to 100000 units each.
  int32_t reach = int32_t(std::sqrt(25.0 - 4.175 * 4.175) * 100000 + 0.0000001 * 100000);
  EXPECT_NEAR(lines[0].x1, reach - 17500, 1);
  EXPECT_NEAR(lines[0].x2, -reach + 17500, 1);
  for (const HatchLine& l : lines) {  // each end ov inside the circle along the line
    // Adding the overlap back to the stroke's end must land on the circle, within 2 units for
    // rounding.
    EXPECT_NEAR(std::hypot(std::abs(l.x1) + 17500.0, double(l.y1)), r, 2) << l.y1;
    EXPECT_EQ(l.x2, -l.x1) << l.y1;
    EXPECT_LT(l.y1, r);
  }
}

TEST_F(PlaneHatch, NoApertureWidthOrNoSpacingGivesNothing) {
  struct Case {
    // A height of 20000 does not make up for a width of 0, and a negative size must not turn into
    // a backward step.
    int32_t x, y;
  } cases[] = {{0, 0}, {0, 20000}, {-20000, -20000}};
  for (const Case& c : cases) {
    SetAperture(1, c.x, c.y);
    EXPECT_TRUE(Hatch({Outline(Square(0, 0, false, kSide))}).empty()) << c.x << "," << c.y;
  }
}

}  // namespace
