// Union, difference and intersection of two single contours: both are copied,
// the points where their boundaries meet are inserted into both copies, each
// copy is judged against the other, and the result is traced by walking the
// copies and switching between them at the shared vertices. Arcs stay arcs.
// The operands are only read; results are new sets owned by the caller, null
// on failure (memory, the step limit, a walk that lost both contours).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/contour_clearance.h"
#include "core/void/heiro.h"
#include "core/void/point_inside.h"
#include "core/void/point_statuses.h"

// A ∪ B: one region (outline and the pockets it encloses as holes, turned
// to run like the outline), or two regions when they do not merge.
Nuris* HeiroUnion(const Heiro* a, const Heiro* b);
// A − B: each fragment a region of one contour; an empty set when nothing is
// left; one region with B as its hole when B lies inside A apart from it.
Nuris* HeiroDifference(const Heiro* a, const Heiro* b);
// The same with A's rows made already (A is their contour): off the plain
// path a B lying clear within A gives its region without the split.
Nuris* HeiroDifference(const ContourRows& a, const Heiro* b);
// A ∩ B: each common fragment a region of one contour, or an empty set.
Nuris* HeiroIntersection(const Heiro* a, const Heiro* b);

// The common points the split finds of edge i of A and edge j of B (a
// tangent touch counts as its one point): how many, written to PTS.
int HeiroEdgePairPoints(const Heiro* a, int32_t i, const Heiro* b, int32_t j, FmtXY* pts);
// Inserts every common boundary point into both contours (which may move):
// 1 when there were any, 0 when none, -1 when memory ran out (the contours
// are then released and both pointers null). POINTS, when given, gets the
// points found.
int HeiroSplitAtCrossings(Heiro** a, Heiro** b, std::vector<FmtXY>* points = nullptr);
// Inserts p into the first edge from i on that holds it, unless a vertex
// lies within 5 units of p; null (the contour released) when memory runs out.
Heiro* HeiroSplitEdge(Heiro* h, int32_t i, FmtXY p);
// The first vertex within 5 units of p, or -1.
int32_t HeiroFindVertex(const Heiro* h, FmtXY p);
// 1 when a vertex or edge midpoint of A has the inside status s against B
// (or the tester's contour; a tester given A's box answers many points
// cheaply; statuses kept answer each point once).
int HeiroAnyPointIs(const Heiro* a, const Heiro* b, int s);
int HeiroAnyPointIs(const Heiro* a, HeiroInsideTester& b, int s);
// FIRST: points where A's edges on either side are asked first.
int HeiroAnyPointIs(HeiroPointStatuses& a, int s, const std::vector<FmtXY>* first = nullptr);
// The first unvisited edge of A (the statuses' contour) whose start is not
// inside B and whose midpoint is outside (union) or inside (intersection)
// B; -1 for none.
int32_t HeiroUnionStart(HeiroPointStatuses& a);
int32_t HeiroIntersectionStart(HeiroPointStatuses& a);
// The vertex that walks B backwards from vertex j.
HeiroVertex HeiroReversedVertex(const Heiro* b, int32_t j);
void HeiroClearMarks(Heiro* h);
