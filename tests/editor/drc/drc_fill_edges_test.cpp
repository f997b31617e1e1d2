// The edges of a large fill piece by place: the inside test from the edges
// of the point's row answers as the walk over every edge does, on a plane
// outline with a notch whose vertices lie on rows, horizontal edges, and
// holes of full circles, round-ended slots (arcs both ways round) and
// squares; a point on the row of an arc's end rounded off its circle is
// inside only where the copper is, and two pieces apart on such a row are
// no short; and an edge query leaves out only edges that lie apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/base/check/fill_geometry.h"
#include "editor/drc/drc_fill_edges.h"
#include "editor/drc/drc_shapes.h"
#include "tests/editor/drc/drc_prims.h"

namespace {

using drc_test::Arc;
using drc_test::Line;

// Ends ordered as the conversions leave a straight edge (exchanged-ends flag
// when swapped).
DRCLA Edge(FmtXY a, FmtXY b) {
  if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
    DRCLA e = Line(b.x, b.y, a.x, a.y);
    e.flags |= kDrclaFlagEndsExchanged;
    return e;
  }
  return Line(a.x, a.y, b.x, b.y);
}

void Close(std::vector<DRCLA>* edges) { edges->back().flags |= kDrclaFlagLastEdge; }

void Polygon(std::vector<DRCLA>* edges, const std::vector<FmtXY>& pts) {
  for (size_t i = 0; i < pts.size(); ++i) edges->push_back(Edge(pts[i], pts[(i + 1) % pts.size()]));
  Close(edges);
}

// A plane 0..20000 square with a notch in its top edge reaching down to
// y 15000 (its tip and shoulders on rows other edges pass), then a 4 x 4
// field of holes: full circles, slots with round ends, squares, and circles
// of four quarter arcs, some run clockwise.
DrcFillPiece Plane() {
  DrcFillPiece piece;
  std::vector<DRCLA>& e = piece.prims;
  Polygon(&e, {{0, 0}, {20000, 0}, {20000, 20000}, {12000, 20000}, {10000, 15000}, {8000, 20000}, {5000, 20000},
               {5000, 17000}, {3000, 17000}, {3000, 20000}, {0, 20000}});
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int32_t cx = 2500 + col * 4500, cy = 2500 + row * 3000;
      switch ((row + col) % 4) {
        case 0:  // a full circle
          e.push_back(Arc(cx, cy, 1000, cx + 1000, cy, cx + 1000, cy));
          Close(&e);
          break;
        case 1: {  // a slot: two half circles and two lines, clockwise
          DRCLA right = Arc(cx + 1000, cy, 500, cx + 1000, cy - 500, cx + 1000, cy + 500);
          right.flags |= kDrclaFlagEndsExchanged;
          DRCLA left = Arc(cx - 1000, cy, 500, cx - 1000, cy + 500, cx - 1000, cy - 500);
          left.flags |= kDrclaFlagEndsExchanged;
          e.push_back(Edge({cx - 1000, cy + 500}, {cx + 1000, cy + 500}));
          e.push_back(right);
          e.push_back(Edge({cx + 1000, cy - 500}, {cx - 1000, cy - 500}));
          e.push_back(left);
          Close(&e);
          break;
        }
        case 2:
          Polygon(&e, {{cx - 800, cy - 800}, {cx - 800, cy + 800}, {cx + 800, cy + 800}, {cx + 800, cy - 800}});
          break;
        default:  // four quarter arcs of a 3-4-5 circle, counterclockwise
          e.push_back(Arc(cx, cy, 500, cx + 400, cy + 300, cx - 300, cy + 400));
          e.push_back(Arc(cx, cy, 500, cx - 300, cy + 400, cx - 400, cy - 300));
          e.push_back(Arc(cx, cy, 500, cx - 400, cy - 300, cx + 300, cy - 400));
          e.push_back(Arc(cx, cy, 500, cx + 300, cy - 400, cx + 400, cy + 300));
          Close(&e);
      }
    }
  }
  return piece;
}

TEST(DrcFillEdges, TheInsideTestFromTheRowsEdgesAnswersAsTheWholeWalk) {
  const DrcFillPiece piece = Plane();
  ASSERT_NE(piece.edges.Of(piece), nullptr) << "the plane is large enough for a grid";
  // Every row and column an edge starts, ends or turns on, and one either
  // side, crossed with each other and with a coarse grid beyond the plane.
  std::set<int32_t> xs, ys;
  for (const DRCLA& e : piece.prims)
    for (int32_t d = -1; d <= 1; ++d) {
      xs.insert({e.x1 + d, e.x2 + d});
      ys.insert({e.y1 + d, e.y2 + d});
      if (e.kind == kDrclaArc) {
        xs.insert({e.dx + d, e.dx - e.length + d, e.dx + e.length + d});
        ys.insert({e.dy + d, e.dy - e.length + d, e.dy + e.length + d});
      }
    }
  for (int32_t v = -1000; v <= 21000; v += 250) xs.insert(v), ys.insert(v);
  int inside = 0, checked = 0;
  for (int32_t y : ys)
    for (int32_t x : xs) {
      const bool whole = Plane_inside_check(x, y, piece.Last(), piece.prims.data()) != 0;
      ASSERT_EQ(DrcFill_Inside(piece, x, y), whole) << "at " << x << "," << y;
      inside += whole;
      ++checked;
    }
  // Both answers occur in quantity: the comparison means something.
  EXPECT_GT(inside, checked / 4);
  EXPECT_LT(inside, checked * 3 / 4);
}

// A piece too small for a grid: a square with a square hole, a circle and a
// slot.
DrcFillPiece SmallPlane() {
  DrcFillPiece piece;
  std::vector<DRCLA>& e = piece.prims;
  Polygon(&e, {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
  Polygon(&e, {{4700, 2200}, {4700, 3800}, {6300, 3800}, {6300, 2200}});
  e.push_back(Arc(15000, 15000, 1000, 16000, 15000, 16000, 15000));
  Close(&e);
  e.push_back(Edge({9000, 10500}, {11000, 10500}));
  e.push_back(Arc(11000, 10000, 500, 11000, 10500, 11000, 9500));
  e.push_back(Edge({11000, 9500}, {9000, 9500}));
  e.push_back(Arc(9000, 10000, 500, 9000, 9500, 9000, 10500));
  Close(&e);
  return piece;
}

// The large piece is answered from its grid, the small one edge by edge: a
// large outline walked against many small ones must not measure every edge
// of each.
TEST(DrcFillEdges, AnEdgeQueryLeavesOutOnlyEdgesApartFromTheArea) {
  for (const DrcFillPiece& piece : {Plane(), SmallPlane()}) {
    SCOPED_TRACE(piece.prims.size());
    std::vector<int32_t> near;
    const DrcCheckArea area{4000, 2000, 7000, 4000};
    DrcFill_EdgesNear(piece, area, 0, &near);
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    for (int32_t i = 0; i <= piece.Last(); ++i) {
      const DRCLA& e = piece.prims[static_cast<size_t>(i)];
      const bool arc = e.kind == kDrclaArc;
      const int32_t minX = arc ? e.dx - e.length : std::min(e.x1, e.x2);
      const int32_t maxX = arc ? e.dx + e.length : std::max(e.x1, e.x2);
      const int32_t minY = arc ? e.dy - e.length : std::min(e.y1, e.y2);
      const int32_t maxY = arc ? e.dy + e.length : std::max(e.y1, e.y2);
      const bool meets = minX <= area.maxX && area.minX <= maxX && minY <= area.maxY && area.minY <= maxY;
      if (meets) {
        EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i)) << "edge " << i;
      }
    }
    EXPECT_LT(near.size(), piece.prims.size() / 2);
  }
}

// A copied piece builds its own grid; a piece that gained edges after its
// grid was made is answered from its edges rather than from a stale grid.
TEST(DrcFillEdges, ACopyOrAChangedPieceIsNotAnsweredFromAnOldGrid) {
  DrcFillPiece piece = Plane();
  ASSERT_NE(piece.edges.Of(piece), nullptr);
  const DrcFillPiece copy = piece;
  EXPECT_NE(copy.edges.Of(copy), piece.edges.Of(piece));
  EXPECT_TRUE(DrcFill_Inside(piece, 2500, 13000));
  // A square hole added round that point.
  Polygon(&piece.prims, {{2000, 12700}, {2000, 13300}, {3000, 13300}, {3000, 12700}});
  EXPECT_FALSE(DrcFill_Inside(piece, 2500, 13000));
}

// A piece whose bottom is an arc of a void about a far centre, its first
// end on row 200000 a fraction of a unit off the circle, so that the circle
// meets that row 7.7 units from the end; the arc dips under the row and
// rises to its other end above it. With 'holes' the piece carries square
// holes far from the row, enough edges for a grid.
DrcFillPiece ArcFloor(bool holes) {
  constexpr int32_t kCx = 410000, kCy = 290000, kR = 90553;
  const int32_t wx = static_cast<int32_t>(std::lround(kCx + kR * 0.5));
  const int32_t wy = static_cast<int32_t>(std::lround(kCy - kR * std::sqrt(3.0) / 2));
  DrcFillPiece piece;
  std::vector<DRCLA>& e = piece.prims;
  e.push_back(Arc(kCx, kCy, kR, 400000, 200000, wx, wy));
  e.push_back(Edge({wx, wy}, {wx, 300000}));
  e.push_back(Edge({wx, 300000}, {400000, 300000}));
  e.push_back(Edge({400000, 300000}, {400000, 200000}));
  Close(&e);
  for (int32_t k = 0; holes && k < 12; ++k)
    Polygon(&e, {{402000 + k * 4000, 280000}, {402000 + k * 4000, 282000}, {404000 + k * 4000, 282000},
                 {404000 + k * 4000, 280000}});
  return piece;
}

// The ray from a point on the row of a vertex meets the vertex and, there,
// the circle of an arc whose end lies a little off it: one crossing, not two.
TEST(DrcFillEdges, APointOnTheRowOfAnArcsEndIsInsideOnlyWhereTheCopperIs) {
  for (const bool holes : {false, true}) {
    const DrcFillPiece piece = ArcFloor(holes);
    ASSERT_EQ(piece.edges.Of(piece) != nullptr, holes);
    struct Case {
      int32_t x, y;
      bool inside;
    } cases[] = {
        {390000, 200000, false}, {400000, 200000, true},   // left of the piece; its vertex
        {410000, 200000, true},                            // above the arc's lowest point
        {420000, 200000, false}, {450000, 200000, false},  // under the arc, right of it
        {520000, 200000, false}, {460000, 200000, false},  // right of the piece
        {399999, 200000, false}, {400001, 200001, true},   // either side of the vertex
        {430000, 250000, true},  {403000, 281000, !holes},  // inside; in a hole when there are holes
    };
    for (const Case& c : cases) {
      EXPECT_EQ(DrcFill_Inside(piece, c.x, c.y), c.inside) << holes << " at " << c.x << "," << c.y;
      EXPECT_EQ(Plane_inside_check(c.x, c.y, piece.Last(), piece.prims.data()) != 0, c.inside);
    }
  }
}

}  // namespace
