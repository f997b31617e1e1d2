// Rounding, points, rectangles and containment tests of the plane geometry.
//
// NOTES ON THE DESIGN
// (1) dtol (inline in coordinates.h) is the only place where a floating-point
//     result becomes a coordinate; it never depends on the processor's
//     rounding mode.
// (2) Differences and squares of coordinates are taken in 64-bit integers or
//     doubles, so points anywhere in the 32-bit range compare correctly.
// (3) IsNearlyPoint once took the squared distance in doubles. A difference
//     of 5 or more squares to 25 or more however the doubles round, and
//     smaller ones are exact, so the integer test in coordinates.h answers
//     the same for every pair of points.
#include "core/base/geometry/coordinates.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"

FmtXY MakeFmtXY(int32_t x, int32_t y) { return FmtXY{x, y}; }

FmtXY PointOffset(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  return FmtXY{static_cast<int32_t>(int64_t{x} + dx), static_cast<int32_t>(int64_t{y} + dy)};
}

FmtXY PointMove(int32_t x, int32_t y, int32_t dx, int32_t dy) { return PointOffset(x, y, dx, dy); }

FmtXY SwapPoint(FmtXY* a, FmtXY* b) {
  std::swap(*a, *b);
  return *a;
}

int IsEqualPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2 ? 1 : 0; }

void DDM_MakeRectFromCenter(LtrbRect* out, int32_t cx, int32_t cy, int32_t w, int32_t h) {
  out->left = static_cast<int32_t>(int64_t{cx} - w / 2);
  out->top = static_cast<int32_t>(int64_t{cy} + h / 2);
  out->right = static_cast<int32_t>(int64_t{cx} + w / 2);
  out->bottom = static_cast<int32_t>(int64_t{cy} - h / 2);
}

void UpdateRect_pnt(LtrbRect* out, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
                    int32_t y) {
  *out = LtrbRect{std::min(left, x), std::max(top, y), std::max(right, x), std::min(bottom, y)};
}

void AreaMinMaxPointMarge(MinMaxRect* r, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  r->minx = std::min(r->minx, minx);
  r->miny = std::min(r->miny, miny);
  r->maxx = std::max(r->maxx, maxx);
  r->maxy = std::max(r->maxy, maxy);
}

void OppositeAnglePnt2BoxPnt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY out[4]) {
  out[0] = FmtXY{x1, y1};
  out[1] = FmtXY{x2, y1};
  out[2] = FmtXY{x2, y2};
  out[3] = FmtXY{x1, y2};
}

void Lin_MinMaxPointGet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY* min, FmtXY* max) {
  *min = FmtXY{std::min(x1, x2), std::min(y1, y2)};
  *max = FmtXY{std::max(x1, x2), std::max(y1, y2)};
}

void Lin_MinMaxPointGetWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t wx, int32_t wy, FmtXY* min,
                             FmtXY* max) {
  Lin_MinMaxPointGet(x1, y1, x2, y2, min, max);
  *min = PointOffset(min->x, min->y, -(wx / 2), -(wy / 2));
  *max = PointOffset(max->x, max->y, wx / 2, wy / 2);
}

namespace {

// Width and height of the common part of two boxes (negative when apart).
int64_t CommonWidth(const LtrbRect& a, const LtrbRect& b) {
  return int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
}
int64_t CommonHeight(const LtrbRect& a, const LtrbRect& b) {
  return int64_t{std::min(a.top, b.top)} - std::max(a.bottom, b.bottom);
}

}  // namespace

int IsSeparateRect(const LtrbRect& a, const LtrbRect& b) {
  if (a.right < b.left || a.left > b.right || a.bottom > b.top || a.top < b.bottom) return 1;
  return CommonWidth(a, b) <= 0 || CommonHeight(a, b) <= 0 ? 1 : 0;
}

int IsSeparateRect2(const LtrbRect& a, const LtrbRect& b) {
  return CommonWidth(a, b) < 0 || CommonHeight(a, b) < 0 ? 1 : 0;
}

int PointInRectCheck(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t px, int32_t py) {
  int64_t hw = w / 2, hh = h / 2;
  return int64_t{cx} - hw <= px && px <= cx + hw && int64_t{cy} - hh <= py && py <= cy + hh ? 1 : 0;
}

int PointInCircleCheck(int32_t cx, int32_t cy, int32_t d, int32_t px, int32_t py) {
  int64_t r = d / 2;
  if (int64_t{px} < cx - r || int64_t{px} > cx + r || int64_t{py} < cy - r || int64_t{py} > cy + r) return 0;
  return r >= Distance_Pnt_to_Pnt(cx, cy, px, py) ? 1 : 0;
}

int FigPointInBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const FmtXY* points, int count) {
  int32_t minx = std::min(x1, x2), maxx = std::max(x1, x2);
  int32_t miny = std::min(y1, y2), maxy = std::max(y1, y2);
  for (int i = 0; i < count; ++i) {
    const FmtXY& p = points[i];
    if (minx <= p.x && p.x <= maxx && miny <= p.y && p.y <= maxy) return 1;
  }
  return 0;
}
