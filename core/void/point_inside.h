// Whether a point lies inside, on or outside a contour: the ray test with the
// engine's tolerances (see edge_cross.h for the rules on edges), and a tester
// for many points against one contour.
#pragma once
#include <cstdint>
#include <memory>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

// 1 inside, 0 on the boundary (within 5 units), -1 outside. The contour's
// derived data must be current.
int HeiroPointInside(int32_t x, int32_t y, const Heiro* h);

// Whether the point lies beyond the inside test's 5 units outside the box
// of a contour: the test answers -1 for it at once.
inline bool HeiroOffBox(int32_t x, int32_t y, const MinMaxRect& b) {
  return x < b.minx - 5 || x > b.maxx + 5 || y < b.miny - 5 || y > b.maxy + 5;
}

// The same test of many points against one contour that does not change
// meanwhile (its mark words may): off the plain path, where each edge's
// on-edge rule can hold is listed once, on the first point that needs it.
// Given the box most points will lie in (the box of the contour they come
// from), the edges that can hold a point of that box and the vertices and
// edges the first ray from one can meet are listed too, and a point in the
// box is tested against those alone.
class HeiroInsideTester {
 public:
  explicit HeiroInsideTester(const Heiro* h);
  HeiroInsideTester(const Heiro* h, const MinMaxRect& near);
  ~HeiroInsideTester();
  int operator()(int32_t x, int32_t y);
  const Heiro* contour() const { return h_; }

 private:
  struct ListedHold;
  struct ListedCross;
  struct Buckets;
  // Smaller contours are tested edge by edge.
  static constexpr int32_t kReachListMin = 16;
  // The points of near_ asked before the lists are put in buckets, and the
  // listed edges and vertices the buckets need.
  static constexpr int32_t kBucketsAfter = 16;
  static constexpr int32_t kBucketsMin = 64;
  void List();
  void PutInBuckets();
  // Whether the point, in near_, lies within the on-edge rule of a listed
  // edge.
  bool OnListedEdge(FmtXY p);
  // The first ray's answer for a point of near_, by the lists.
  int CastFirstRay(FmtXY p);
  // Each edge's reach box, worked out on first use.
  const MinMaxRect* AllReach();

  const Heiro* h_;
  bool plain_;
  bool hasNear_ = false;
  bool listed_ = false;
  MinMaxRect near_{};
  // The lists made for near_: the edges that can hold a point of near_, the
  // edges the first ray from one can cross and the vertices it can meet.
  std::unique_ptr<ListedHold[]> holdList_;
  std::unique_ptr<ListedCross[]> crossList_;
  std::unique_ptr<int32_t[]> meetList_;
  int32_t holds_ = 0, crosses_ = 0, meets_ = 0;
  int32_t asked_ = 0;
  std::unique_ptr<Buckets> buckets_;
  std::unique_ptr<MinMaxRect[]> allReach_;
};
