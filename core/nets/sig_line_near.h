// Whether a signal line of a net comes near a point: the near test of one
// string and the test over every string of a net, on the levels of one via
// layer. "Near" is strictly below 100 design units.
#pragma once
#include <cstdint>

#include "core/base/geometry/distance.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr int32_t kSigNearDistance = 100;

// Whether two points are near. A point off the square about the other is
// not (the rounded distance is at least either offset), so most pairs are
// settled without a root.
inline bool SigPointsNear(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const int64_t dx = int64_t{bx} - ax, dy = int64_t{by} - ay;
  if (dx >= kSigNearDistance || -dx >= kSigNearDistance || dy >= kSigNearDistance || -dy >= kSigNearDistance)
    return false;
  return Distance_Pnt_to_Pnt(ax, ay, bx, by) < kSigNearDistance;
}

// 1 when a straight point of the string (or the end of the segment it
// starts), or a tangent neighbour of a fillet corner, lies near (x, y); with
// skipMarked set, points marked in use (a section being cut away) are not
// tested as segment starts. A string of one point is never near.
QNT_API int DDM_SigStringPntNearCheck(DDMContext* ctx, const void* string, int32_t x, int32_t y, int skipMarked);
// 1 when a live string of the net (a deleted one held by another member
// still counts) on a level of the given level's via layer (any level for
// level 0) is near (x, y). Every net group of that number is searched.
QNT_API int DDM_SigDataExistCheck_SigLine(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level,
                                          int skipMarked);
// The same test, under the name the via-number maintenance calls.
QNT_API int DDM_SigLineExistCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level,
                                  int skipMarked);
