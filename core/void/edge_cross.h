// Exact rules on contour edges: when a point lies on a segment or an arc,
// which points two edges share, and (point_inside.h) whether a point lies
// inside a contour. Pure functions on caller-owned data.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"
#include "core/void/point_inside.h"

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
// A segment made ready for its crossings with many arcs: its unit direction
// (0 for no length) and the crossing rules' extent, its ends' box grown by
// 5 units.
struct SegmentLine {
  explicit SegmentLine(const LineEdgeRec& seg);
  LineEdgeRec s;
  double xlo, xhi, ylo, yhi;
  double length = 0, ux = 0, uy = 0;
};
// The number of points LineArcCrossPoints(list, s, a, 1) gives (0 for none
// or a tangent touch), found without the points; -1 when that is not
// certain so (a touch, a point near an arc end or a segment end, an arc of
// half a turn or almost none): then ask LineArcCrossPoints.
int SegmentArcCrossCount(const LineEdgeRec& s, const ArcEdgeRec& a);
int SegmentArcCrossCount(const SegmentLine& s, const ArcEdgeRec& a);
// That count's parity (0 or 1), told by the sides of the line the arc's ends
// lie on where that is certain; -1 when the count asks.
int SegmentArcCrossParity(const SegmentLine& s, const ArcEdgeRec& a);
// The arc rule of the crossings told by cross products with the ends'
// vectors from the centre, where that is certain (see note 4 of
// edge_cross.cpp).
class ArcSides {
 public:
  explicit ArcSides(const ArcEdgeRec& a);
  // 1 when the rule surely accepts a point known within 8 units of (x, y)
  // in x and y (or exactly), 0 when it surely does not, -1 when unsure.
  int Accepts(double x, double y) const;

 private:
  double cx_, cy_, sx_, sy_, ex_, ey_, ss_ = 0, ee_ = 0;
  bool full_;
  int turn_ = 0;
};
int ArcArcCrossPoints(FmtXY* list, const ArcEdgeRec& a1, const ArcEdgeRec& a2, int shrink);
int CircleCircleCrossPoints(const ArcEdgeRec& a1, const ArcEdgeRec& a2, FmtXY* list);
int HeiroPointOnEdge(int32_t x, int32_t y, const Heiro* h, int32_t i);
// The same rule; when 'quick', a box and ring rejection that answers as the
// rule does comes first (the indexed path's way).
int HeiroPointOnEdgeQuick(FmtXY p, const Heiro* h, int32_t i, bool quick);
// Orders the points along the edge that leaves vertex v.
void HeiroSortEdgePoints(FmtXY* points, int count, const HeiroVertex& v);
