// The contact of a segment with a quadrilateral (see quad_contact.h).
//
// The first test rejects only boxes with no point in common: a horizontal or
// vertical segment has a box of no height or width, and a test that counted
// touching boxes as apart would never see it cross.
#include "editor/common/quad_contact.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"

int PlnLineCross(const FmtXY corners[4], const int32_t seg[4], int32_t marginX, int32_t marginY) {
  MinMaxRect b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (int i = 1; i < 4; ++i) {
    b.minx = std::min(b.minx, corners[i].x), b.maxx = std::max(b.maxx, corners[i].x);
    b.miny = std::min(b.miny, corners[i].y), b.maxy = std::max(b.maxy, corners[i].y);
  }
  const LtrbRect grownBox{b.minx - marginX, b.maxy + marginY, b.maxx + marginX, b.miny - marginY};
  const LtrbRect segBox{std::min(seg[0], seg[2]) - marginX, std::max(seg[1], seg[3]) + marginY,
                        std::max(seg[0], seg[2]) + marginX, std::min(seg[1], seg[3]) - marginY};
  if (IsSeparateRect2(grownBox, segBox)) return 0;
  auto inBox = [&](int32_t x, int32_t y) { return b.minx <= x && x <= b.maxx && b.miny <= y && y <= b.maxy; };
  if (inBox(seg[0], seg[1])) return 1;
  if (inBox(seg[2], seg[3])) return 2;
  for (int i = 0; i < 4; ++i) {
    const FmtXY a = corners[i], c = corners[(i + 1) % 4];
    if (!Kouten_Count_Check(a.x, a.y, c.x, c.y, seg[0], seg[1], seg[2], seg[3])) continue;
    const FmtXY k = Kouten_LineLine(a.x, a.y, c.x, c.y, seg[0], seg[1], seg[2], seg[3]);
    if (OnLinePointCheck(k.x, k.y, a.x, a.y, c.x, c.y) == 0 && OnLinePointCheck(k.x, k.y, seg[0], seg[1], seg[2], seg[3]) == 0)
      return 3;
  }
  return 0;
}
