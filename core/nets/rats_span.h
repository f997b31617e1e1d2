// The spanning connection of a set of points, as the ratsnest operations make
// it: a nearest phase that joins every ungrouped point to its nearest point,
// then join passes that connect the groups by their shortest pairs until one
// group is left. Distances are rounded (Distance_Pnt_to_Pnt); ties go to the
// smaller |dx|, then the smaller x, then to the pair examined first.
//
// Three implementations give the same edges in the same order:
// - the literal one compares every pair (quadratic per phase and pass); it
//   stays as the reference the others are tested against;
// - the table one walks as the literal one does, with every pair's rounded
//   distance and |dx| computed once into a table (for small sets: a net of
//   twenty pins takes 190 square roots instead of some per pass);
// - the fast one finds the same minima through a grid of cells searched in
//   rings around a point, with a union-find over the groups.
// RatsSpanNearest and RatsSpanJoin choose by the number of points.
#pragma once
#include <cstdint>
#include <vector>

struct SpanPoint {
  int32_t x, y;
};
struct SpanEdge {
  int32_t from, to;  // indices into the points
};

// Nearest phase: each point whose group is 0, in order, is joined to its
// nearest other point (any group); both get group nextGroup (which grows)
// when that one had none, else the point takes its group. One edge each.
void RatsSpanNearest(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                     std::vector<SpanEdge>& edges);
void RatsSpanNearestLiteral(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                            std::vector<SpanEdge>& edges);
void RatsSpanNearestTable(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                          std::vector<SpanEdge>& edges);
void RatsSpanNearestFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, int32_t& nextGroup,
                         std::vector<SpanEdge>& edges);

// Join passes over groups numbered from 1 without gaps: ends with every group
// 1. Each pass walks the groups not yet joined in it, in the order of their
// first point; a group's shortest pair to another group becomes an edge and
// the higher group number takes the lower.
void RatsSpanJoin(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges);
void RatsSpanJoinLiteral(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups,
                         std::vector<SpanEdge>& edges);
void RatsSpanJoinTable(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges);
void RatsSpanJoinFast(const std::vector<SpanPoint>& pts, std::vector<int32_t>& groups, std::vector<SpanEdge>& edges);

// Both phases over ungrouped points: n - 1 edges for n >= 2 points.
std::vector<SpanEdge> RatsSpanningConnection(const std::vector<SpanPoint>& pts);
