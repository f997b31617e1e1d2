/*
 * Checks how a segment meets a box, reported as 1 when its start lies inside, 2 when just its end
 * does, 3 when it passes through, and 0 otherwise. Edges count as inside. The margins of 5 do not
 * turn a near miss into a hit.
 */
#include "core/base/geometry/segment_box.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentBox, InsideEndsCrossingsAndTheMargin) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int want;
  } cases[] = {
      {"wholly inside", 10, 10, 20, 20, 1},
      {"start on the edge", 0, 50, -40, 50, 1},
      {"end inside", -50, 50, 50, 50, 2},
      {"passing through", -50, 50, 150, 50, 3},
      {"passing a corner diagonally", -10, 90, 20, 120, 3},
      {"within the margin only", -3, -50, -3, 150, 0},
      {"far away", 500, 500, 600, 600, 0},
      {"diagonal past a corner inside the grown box", 106, 99, 99, 106, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DDM_BoxCatch_SegmentCheck(nullptr, c.x1, c.y1, c.x2, c.y2, 100, 100, 0, 0, 5, 5), c.want) << c.what;
}

}  // namespace

// Corners come in the opposite order from the table above, and the codes keep their meaning.
TEST(SegmentBox, AxisParallelSegmentsAndEdgeEndsWithoutMargins) {
  EXPECT_EQ(DDM_BoxCatch_SegmentCheck(nullptr, 10, 50, 90, 50, 0, 0, 100, 100, 0, 0), 1);
  EXPECT_EQ(DDM_BoxCatch_SegmentCheck(nullptr, 50, -20, 50, 120, 0, 0, 100, 100, 0, 0), 3);
  EXPECT_EQ(DDM_BoxCatch_SegmentCheck(nullptr, 200, 0, 100, 50, 0, 0, 100, 100, 0, 0), 2);
  EXPECT_EQ(DDM_BoxCatch_SegmentCheck(nullptr, 101, 0, 200, 50, 0, 0, 100, 100, 0, 0), 0);
}
