// Exact rules on contour edges: when a point lies on a segment or an arc,
// which points two edges share, and whether a point lies inside a contour.
// Pure functions on caller-owned data.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

struct LineEdgeRec {
  int32_t sx, sy, ex, ey;
};

// Runs counterclockwise from start to end; start == end is a full circle.
struct ArcEdgeRec {
  int32_t sx, sy, ex, ey, cx, cy, radius;
};

// Crossing-point lists hold at most this many points.
inline constexpr int kCrossPointsMax = 4;

LineEdgeRec HeiroLineEdge(const Heiro* h, int32_t i, int32_t j);
// forward set: the arc of vertex i (kind 2 from i to j, else from j to i);
// clear: the arc of vertex j (kind 2 from j to i, else from i to j).
ArcEdgeRec HeiroArcEdge(const Heiro* h, int32_t i, int32_t j, int forward);
int PointOnSegmentCheck(FmtXY p, FmtXY a, FmtXY b);
int PointOnArcCheck(FmtXY p, const ArcEdgeRec& arc);
// Appends p unless a listed point lies within 5 units; the new count.
int CrossPointAdd(FmtXY* list, FmtXY p, int count);
int LineLineCrossPoints(FmtXY* list, const LineEdgeRec& s1, const LineEdgeRec& s2);
// -1 for a tangent touch unless dropTangent is set (then 0).
int LineArcCrossPoints(FmtXY* list, const LineEdgeRec& s, const ArcEdgeRec& a, int dropTangent);
int ArcArcCrossPoints(FmtXY* list, const ArcEdgeRec& a1, const ArcEdgeRec& a2, int shrink);
int CircleCircleCrossPoints(const ArcEdgeRec& a1, const ArcEdgeRec& a2, FmtXY* list);
// 1 inside, 0 on the boundary (within 5 units), -1 outside. The contour's
// derived data must be current.
int HeiroPointInside(int32_t x, int32_t y, const Heiro* h);
// The same test of many points against one contour that does not change
// meanwhile: off the plain path, where each edge's on-edge rule can hold is
// listed once, on the first point that needs it.
class HeiroInsideTester {
 public:
  explicit HeiroInsideTester(const Heiro* h);
  int operator()(int32_t x, int32_t y);

 private:
  // Smaller contours are tested edge by edge.
  static constexpr int32_t kReachListMin = 16;
  const Heiro* h_;
  bool plain_;
  std::vector<MinMaxRect> reach_;
};
int HeiroPointOnEdge(int32_t x, int32_t y, const Heiro* h, int32_t i);
// Orders the points along the edge that leaves vertex v.
void HeiroSortEdgePoints(FmtXY* points, int count, const HeiroVertex& v);
