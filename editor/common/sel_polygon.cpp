/*
 * Grows, shortens and hit-tests an outline held as a rubber list, and checks points and repeated
 * rectangles against the work area. SelPolyPointAdd and SelPolyClose keep the cursor step last and
 * may move the block, so a non-null result replaces the caller's pointer. SelPolygonHit unpacks
 * the steps into plain points for PolygonHitPoints, which counts edge crossings.
 */
#include "editor/common/sel_polygon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/geometry/winding.h"
#include "core/base/heap/heap.h"

namespace {

constexpr const char* kCaption = "SelPolyPointAdd";

RubberStep Step(uint16_t kind, int32_t x, int32_t y) { return RubberStep{kind, 0, 0, x, y, 0}; }

// Steps are packed: copy them in and out byte-wise through these.
RubberStep StepAt(const RubberList* list, int32_t i) {
  RubberStep s;
  std::memcpy(&s, RubberListSteps(list) + i, sizeof s);
  return s;
}
void PutStep(RubberList* list, int32_t i, const RubberStep& s) { std::memcpy(RubberListSteps(list) + i, &s, sizeof s); }

}  // namespace

RubberList* SelPolyPointAdd(RubberList* list, int32_t x, int32_t y) {
  if (!list) {
    auto* fresh = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(2), kCaption));
    if (!fresh) return nullptr;
    fresh->colour = RUBBER_COLOUR_WHITE;
    fresh->stepCount = 2;
    PutStep(fresh, 0, Step(RUBBER_MOVE, x, y));
    PutStep(fresh, 1, Step(RUBBER_REL_LINE, 0, 0));
    return fresh;
  }
  const int32_t n = list->stepCount;
  auto* grown = static_cast<RubberList*>(MemReAlloc(nullptr, list, RubberListBytes(n + 1), kCaption));
  if (!grown) return nullptr;
  // The cursor step is saved before its slot is overwritten. With n = 2, move and cursor become
  // move, line and cursor, and the count goes to 3.
  const RubberStep tail = StepAt(grown, n - 1);
  PutStep(grown, n - 1, Step(RUBBER_LINE, x, y));
  PutStep(grown, n, tail);
  grown->stepCount = n + 1;
  return grown;
}

RubberList* SelPolyClose(RubberList* list) {
  if (!list || list->stepCount < 3) return nullptr;
  const int32_t n = list->stepCount - 1;
  // The last point's slot becomes the cursor step: of 4 steps, n is 3, slot 2 turns into the
  // cursor and slot 3 is dropped.
  PutStep(list, n - 1, Step(RUBBER_REL_LINE, 0, 0));
  list->stepCount = n;
  // Shrinking cannot lose data: when the heap refuses, the longer block stays.
  auto* shrunk = static_cast<RubberList*>(MemReAlloc(nullptr, list, RubberListBytes(n), "SelPolyClose"));
  return shrunk ? shrunk : list;
}

int SelPolygonHit(int32_t x, int32_t y, const RubberList* list) {
  if (!list || list->stepCount < 2) return 0;
  // The trailing step is left out because its 0,0 is an offset, not a position. No closing edge is
  // added, so the outline has to end on its first point to be closed.
  std::vector<FmtXY> points(static_cast<size_t>(list->stepCount - 1));
  for (size_t i = 0; i < points.size(); ++i) {
    const RubberStep s = StepAt(list, static_cast<int32_t>(i));
    points[i] = {s.x, s.y};
  }
  return PolygonHitPoints(x, y, points.data(), static_cast<int32_t>(points.size()));
}

int PolygonHitPoints(int32_t x, int32_t y, const FmtXY* points, int32_t n) {
  int crossings = 0, rising = 0, falling = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const FmtXY a = points[i], b = points[i + 1];
    switch (LineWindingNumber(x, y, a.x, a.y, b.x, b.y)) {
      // The point is on this edge, which counts as a hit whatever the other edges give.
      case 30: return 1;
      case 3: case -3: ++crossings; break;
      case -1: case -2: ++rising; break;
      case 1: case 2: ++falling; break;
      default: break;
    }
  }
  // A vertex on the ray's line gives an end code on one edge and a start code
  // on the next: same sense, the outline passes; opposite, it turns back.
  const int total = crossings + std::abs(falling - rising) / 2 + 2 * std::min(rising, falling);
  // Odd is inside. A vertex passed through (rising 2, falling 0) adds 1 like a full crossing; one
  // where the outline turns back (rising 1, falling 1) adds 0 + 2 and leaves the parity alone.
  return total % 2;
}

int WorkAreaCheckXY(int32_t x, int32_t y) { return WorkAreaCheckShifted(x, y, 0, 0, 0); }

int WorkAreaCheckShifted(int32_t x, int32_t y, int64_t n, int32_t dx, int32_t dy) {
  // In 64 bits, so that a shifted copy far outside the 32-bit range still tests.
  return InWorkArea(x + n * dx, y + n * dy) ? 1 : 0;
}

// Corners 1 and 2 are diagonally opposite, so the array in this order is not an outline to walk
// edge by edge.
void RectCornersMake(const MinMaxRect& rect, FmtXY corners[4]) {
  corners[0] = {rect.minx, rect.miny};
  corners[1] = {rect.minx, rect.maxy};
  corners[2] = {rect.maxx, rect.miny};
  corners[3] = {rect.maxx, rect.maxy};
}

int RectRepeatCheck(const MinMaxRect& rect, FmtXY from, FmtXY to, int first, int last) {
  FmtXY corners[4];
  RectCornersMake(rect, corners);
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  for (int n = first; n <= last; ++n)
    for (const FmtXY& c : corners) {
      // With first = 1 and last = 5, a corner outside at n = 3 gives 2; if copy 1 already fails,
      // the result is 0.
      if (!WorkAreaCheckShifted(c.x, c.y, n, dx, dy)) return n - 1;
    }
  return last;
}
