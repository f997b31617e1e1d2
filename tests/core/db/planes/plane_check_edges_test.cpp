/*
 * Checks how one contour of a plane page is turned into polygon edges. Each test builds a page,
 * runs the converter from a contour's head record and compares flags and end points. Straight
 * edges are made to run from the smaller coordinate unless asked otherwise, and arcs to run
 * counterclockwise; a flag marks edges whose ends were exchanged.
 */
#include "core/db/planes/plane_check_edges.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::CCW;
using planes_test::CW;
using planes_test::P;
using planes_test::PlanePage;
using planes_test::S;
using planes_test::Square;

struct PlaneCheckEdges : PlanePage {
  // The edges of the contour at head index i.
  std::vector<DrcPolyEdge> Edges(DataPH* h, int32_t i, bool hole, int keep = 0) {
    std::vector<DrcPolyEdge> out(16);
    int32_t records = 0, edges = 0;
    // The converter returns the position after the last edge written, which gives the count;
    // records covers the head and the n records after it.
    DrcPolyEdge* end =
        drcSetOnePolygonToQN(nullptr, out.data(), hole, 1, 3, 12, 34, &Recs(h)[i], &records, &edges, keep, 5);
    out.resize(size_t(end - out.data()));
    EXPECT_EQ(edges, int32_t(out.size()));
    EXPECT_EQ(records, Recs(h)[i].head.n + 1);
    return out;
  }
};

void ExpectEdge(const DrcPolyEdge& e, int32_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  EXPECT_EQ(e.flags, flags);
  EXPECT_EQ(e.x1, x1);
  EXPECT_EQ(e.y1, y1);
  EXPECT_EQ(e.x2, x2);
  EXPECT_EQ(e.y2, y2);
}

TEST_F(PlaneCheckEdges, FourVerticesGiveFourEdgesAndAHoleItsFlag) {
  // The outline's offset of 100 moves its x values, so the square runs from 100 to 1100. The
  // island's head is record 6, after the outline's head and five point records.
  DataPH* h = Make({{kPzbOutlineHead, 100, 0, Square(0, 0, false)}, {kPzbIslandHead, 0, 0, Square(200, 200, false, 100)}});
  auto outer = Edges(h, 0, false);
  ASSERT_EQ(outer.size(), 4u);
  ExpectEdge(outer[0], kPolyEdgeLine, 100, 0, 1100, 0);
  ExpectEdge(outer[2], kPolyEdgeLine | kPolyEdgeSwapped, 100, 1000, 1100, 1000);
  ExpectEdge(outer[3], kPolyEdgeLine | kPolyEdgeSwapped | kPolyEdgeLast, 100, 0, 100, 1000);
  EXPECT_EQ(outer[0].dx, 1000);
  EXPECT_EQ(outer[0].length, 1000);
  EXPECT_EQ(outer[0].level, 3);
  EXPECT_EQ(outer[0].lineNo, 5);
  EXPECT_EQ(outer[0].phNet, 12);
  EXPECT_EQ(outer[0].net, 34);
  EXPECT_EQ(outer[0].marker, 1);
  EXPECT_EQ(outer[0].minusOne, -1);
  // With keep set the top edge runs from 1100 to 100 as drawn and has no exchange flag.
  auto kept = Edges(h, 0, false, 1);
  ExpectEdge(kept[2], kPolyEdgeLine, 1100, 1000, 100, 1000);
  auto hole = Edges(h, 6, true);
  ASSERT_EQ(hole.size(), 4u);
  for (const DrcPolyEdge& e : hole) EXPECT_TRUE(e.flags & kPolyEdgeHole);
  EXPECT_TRUE(hole[3].flags & kPolyEdgeLast);
}

TEST_F(PlaneCheckEdges, ArcsRunCounterclockwise) {
  // Up the left side, over the top clockwise (305), down, back.
  DataPH* cw = Make({{kPzbOutlineHead, 0, 0,
                      {{P, 0, 0}, {S, 0, 0}, {P, 0, 1000}, {CW, 500, 1000, 500}, {P, 1000, 1000}, {P, 1000, 0}}}});
  auto e = Edges(cw, 0, false);
  ASSERT_EQ(e.size(), 4u);
  // The arc is drawn clockwise from (0, 1000) to (1000, 1000), so its ends are exchanged. For arcs
  // dx and dy hold the centre and length the radius.
  ExpectEdge(e[1], kPolyEdgeArc | kPolyEdgeHalfTurn | kPolyEdgeSwapped, 1000, 1000, 0, 1000);
  EXPECT_EQ(e[1].dx, 500);
  EXPECT_EQ(e[1].dy, 1000);
  EXPECT_EQ(e[1].length, 500);
  // Along the bottom, a quarter turn counterclockwise (306), back.
  DataPH* ccw = Make({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {CCW, 0, 0, 1000}, {P, 0, 1000}}}});
  e = Edges(ccw, 0, false);
  ASSERT_EQ(e.size(), 3u);
  // Counterclockwise from the following vertex's direction (90) to the
  // preceding one's (0) is 270 degrees.
  ExpectEdge(e[1], kPolyEdgeArc | kPolyEdgeHalfTurn, 1000, 0, 0, 1000);
  ExpectEdge(e[2], kPolyEdgeLine | kPolyEdgeSwapped | kPolyEdgeLast, 0, 0, 0, 1000);
}

}  // namespace
