/*
 * Classifies how a segment meets a box by trying a rectangle rejection first, then the two ends,
 * then crossings with the four sides. The margins enter only the rejection; the later tests use
 * the bare box. The first test that succeeds decides the code, so a segment with both ends inside
 * gives 1.
 */
#include "core/base/geometry/segment_box.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"

namespace {

// Saturates the 64-bit sum instead of letting it wrap: 2147483000 grown by 1000 becomes
// 2147483647.
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// {left, top, right, bottom} of the two points grown by the margins.
LtrbRect Grown(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mx, int32_t my) {
  return LtrbRect{Clamp(int64_t{std::min(x1, x2)} - mx), Clamp(int64_t{std::max(y1, y2)} + my),
                  Clamp(int64_t{std::max(x1, x2)} + mx), Clamp(int64_t{std::min(y1, y2)} - my)};
}

bool Inside(int32_t x, int32_t y, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  return x >= minx && x <= maxx && y >= miny && y <= maxy;
}

}  // namespace

int DDM_BoxCatch_SegmentCheck(DDMContext*, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bx1, int32_t by1,
                              int32_t bx2, int32_t by2, int32_t marginX, int32_t marginY) {
  const int32_t minx = std::min(bx1, bx2), maxx = std::max(bx1, bx2);
  const int32_t miny = std::min(by1, by2), maxy = std::max(by1, by2);
  // Touching rectangles are not apart here: an axis-parallel segment has a
  // flat rectangle, and an end on the box's edge is inside.
  if (IsSeparateRect2(Grown(minx, miny, maxx, maxy, marginX, marginY), Grown(x1, y1, x2, y2, marginX, marginY)))
    return 0;
  if (Inside(x1, y1, minx, miny, maxx, maxy)) return 1;
  if (Inside(x2, y2, minx, miny, maxx, maxy)) return 2;
  const int32_t sides[4][4] = {
      {minx, miny, minx, maxy}, {minx, maxy, maxx, maxy}, {maxx, maxy, maxx, miny}, {maxx, miny, minx, miny}};
  for (const auto& s : sides) {
    // Kouten_LineLine has no test for parallel lines, so such sides are skipped first.
    if (!Kouten_Count_Check(s[0], s[1], s[2], s[3], x1, y1, x2, y2)) continue;
    const FmtXY c = Kouten_LineLine(s[0], s[1], s[2], s[3], x1, y1, x2, y2);
    // The crossing belongs to the infinite lines, so it must lie on both the side and the segment
    // to count.
    if (OnLinePointCheck(c.x, c.y, s[0], s[1], s[2], s[3]) == 0 && OnLinePointCheck(c.x, c.y, x1, y1, x2, y2) == 0)
      return 3;
  }
  return 0;
}
