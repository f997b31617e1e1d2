#include "core/db/parts/part_extents.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_counts.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/core/display/redraw_board.h"

namespace {

using parts_test::PartsDesign;

// A part placed through the page calls without a shape (as tests, benchmarks
// and outside tools build them) keeps its body when the extents are worked
// out again, so that show-all and the print range still see the board and
// not the whole number range.
TEST_F(PartsDesign, APartWithoutShapeDataKeepsItsBodyAndTheDesignExtent) {
  ASSERT_TRUE(redraw_board::Part(ctx, 1, 3000000, 2000000));
  FmtXY maxPt{}, minPt{};
  ASSERT_EQ(FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  const FmtXY placedMax = maxPt, placedMin = minPt;
  EXPECT_EQ(PartExtentRecalcAll(ctx), 1);
  FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(minPt.x, placedMin.x);
  EXPECT_EQ(minPt.y, placedMin.y);
  EXPECT_EQ(maxPt.x, placedMax.x);
  EXPECT_EQ(maxPt.y, placedMax.y);
  EXPECT_EQ(minPt.x, 2900000);
  EXPECT_EQ(maxPt.y, 2100000);
}

}  // namespace
