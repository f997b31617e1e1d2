// Certain answers, from the vertices alone, to what the region booleans ask
// of contours that stay well apart: whether an edge of one comes within the
// crossing rules' reach of another, on which side of a contour a point far
// from its edges lies, and so how two such contours lie. Derived data
// (midpoints, edge boxes) is not read: a kept record an edge merge changed
// holds it stale until it is copied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

// Further than every tolerance of the crossing and inside rules (5 units,
// 500 for arcs of one circle), with room for arc ends lying a few units off
// their circle.
inline constexpr int32_t kClearReach = 2048;

// A box holding the edge that leaves vertex i: a line's ends, an arc's
// circle and ends.
MinMaxRect HeiroEdgeHull(const Heiro* h, int32_t i);

// True when no point of edge i of A comes within kClearReach of edge j of B,
// so the crossing rules find no common point of the two.
bool HeiroEdgesClear(const Heiro* a, int32_t i, const Heiro* b, int32_t j);

// A contour's edges by rows of y (one row for a few edges). The rows of a
// contour of many edges are kept per thread for the next contour of the
// same vertices: the cuts of an offset by bands copy the same outline and
// holes cut after cut, and making their rows again was most of its time.
class ContourRows {
 public:
  explicit ContourRows(const Heiro* h);

  const Heiro* contour() const { return h_; }
  // Whether an edge's hull comes within kClearReach of the box.
  bool NearEdge(const MinMaxRect& box) const;
  // The side of the contour p lies on, by rays along +x passing near it: 1
  // inside, -1 outside, 0 when on each ray a vertex or an arc's tangent lies
  // too near to be sure. Meant for points kClearReach from every edge, where
  // the engine's inside test answers what the geometry says.
  int Side(FmtXY p) const;
  // Whether H lies clear within the contour: no edge within kClearReach of
  // H's box, H's first vertex inside.
  bool ClearWithin(const Heiro* h) const;

  // The rows: the row of a y, whether fn(i) holds for an edge listed in row
  // r (every edge whose hull grown by kClearReach reaches the row), and an
  // edge's hull.
  int Row(double y) const;
  template <typename Fn>
  bool AnyInRow(int r, Fn fn) const;
  const MinMaxRect& Hull(int32_t i) const { return layout_->hulls[std::size_t(i)]; }

  // The hulls and rows, which depend on the vertices alone.
  struct Layout {
    std::vector<MinMaxRect> hulls;
    int rows = 1;
    double y0 = 0, rowH = 1;
    std::vector<int32_t> rowStart, rowEdges;  // edges by row; empty for one row
  };

 private:
  const Heiro* h_;
  std::shared_ptr<const Layout> layout_;
};

// How two contours lie when every edge of one stays clear of every edge of
// the other: apart (each outside the other), the first inside the second,
// the second inside the first, or unknown (an edge comes near, or a side
// could not be told).
enum class ContourPlace { kUnknown, kApart, kFirstInside, kSecondInside };
ContourPlace HeiroPlaceClear(const Heiro* a, const Heiro* b);
// The same with the rows of B made already, or of A.
ContourPlace HeiroPlaceClear(const Heiro* a, const ContourRows& b);
ContourPlace HeiroPlaceClear(const ContourRows& a, const Heiro* b);

// Whether the split of the booleans (heiro_bool.h) finds no common point of
// A (the contour of its rows) and B: no pair of their edges coming within
// kClearReach of each other has one. Unlike the tests above, B may come
// near A.
bool HeiroSplitFindsNone(const ContourRows& a, const Heiro* b);
