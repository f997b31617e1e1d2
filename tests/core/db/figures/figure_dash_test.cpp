/*
 * Checks how a straight line or an arc is split into dashes: the straight cases are reduced to
 * pairs of x values and compared as whole lists, while the arc case reads its first record
 * directly.
 */
#include "core/db/figures/figure_dash.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/base/heap/heap.h"

namespace {

std::vector<std::pair<int, int>> XSpans(DDMLHead* list) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < DDM_GetDDMLDataNum(list); ++i)
    out.push_back({DDML_Records(list)[i].fig.u.ends.x1, DDML_Records(list)[i].fig.u.ends.x2});
  // The list is freed here, so a caller hands over ownership and must not touch the list again.
  MemFree(nullptr, list, "t");
  return out;
}

TEST(SplitLine, DashesByTurnsCutAtTheEnd) {
  using Spans = std::vector<std::pair<int, int>>;
  EXPECT_EQ(XSpans(SplitLine(0, 0, 10000, 0, 0, 0, 0, 0, 3000, 1000, 1000, 0)),
            (Spans{{0, 3000}, {4000, 5000}, {6000, 9000}}));
  // The third dash would run from 8000 to 11000 and is cut at the line's end, 10000.
  EXPECT_EQ(XSpans(SplitLine(0, 0, 10000, 0, 0, 0, 0, 0, 3000, 1000, 3000, 0)),
            (Spans{{0, 3000}, {4000, 7000}, {8000, 10000}}));
  // A first dash length of 0 leaves the line whole.
  EXPECT_EQ(XSpans(SplitLine(0, 0, 10000, 0, 0, 0, 0, 0, 0, 1000, 3000, 0)), (Spans{{0, 10000}}));
  EXPECT_EQ(XSpans(SplitLine(0, 0, 10000, 0, 0, 0, 0, 0, 3000, 1000, 0, 2500)),
            (Spans{{0, 3000}, {4000, 7000}}));  // B takes A; nothing starts within the margin
}

TEST(SplitLine, ArcPiecesRunCounterclockwise) {
  // A clockwise quarter from (0, 1000) to (1000, 0): pieces from (1000, 0) up.
  DDMLHead* list = SplitLine(0, 1000, 1000, 0, 1000, 0, 0, 1, 500, 200, 0, 0);
  ASSERT_GT(DDM_GetDDMLDataNum(list), 1);
  EXPECT_EQ(DDML_Records(list)[0].fig.kind, kFigKindArcCcw);
  EXPECT_EQ(DDML_Records(list)[0].fig.u.ends.x1, 1000);
  EXPECT_EQ(DDML_Records(list)[0].fig.u.ends.y1, 0);
  EXPECT_GT(DDML_Records(list)[0].fig.u.ends.y2, 0);
  MemFree(nullptr, list, "t");
}

}  // namespace
