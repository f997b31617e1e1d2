// Arc to chord points: the polyline form of an arc used by filled outlines.
//
// NOTES ON THE DESIGN
// (1) The number of chords depends only on the sweep and on the radius class
//     (the chord is r/k), so a full turn always has 63, 189, 566 or 1885
//     points. The divisor is applied in doubles, which also keeps radii below
//     k from dividing by zero.
// (2) The list holds count points: the start and count - 1 inner points at
//     steps of sweep/count; the caller adds the end. Only an arc too short for
//     one step gets its end point in the list (two points).
#include "core/base/geometry/arc_chords.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"

namespace {

int ChordDivisor(int32_t r) {
  if (r > 60000000) return 300;
  if (r > 1000000) return 90;
  if (r > 300000) return 30;
  return 10;
}

FmtXY* StartAndEnd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int* count) {
  auto* pts = static_cast<FmtXY*>(MemAlloc(nullptr, 2 * sizeof(FmtXY), "ArcToPiece"));
  if (!pts) {
    *count = 0;
    return nullptr;
  }
  pts[0] = FmtXY{x1, y1};
  pts[1] = FmtXY{x2, y2};
  *count = 2;
  return pts;
}

}  // namespace

FmtXY* ArcToPiece(int kind, int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r,
                  int32_t /*unused*/, int* count) {
  if (r <= 0) return StartAndEnd(x1, y1, x2, y2, count);
  double a1 = AngleDirection(cx, cy, x1, y1), a2 = AngleDirection(cx, cy, x2, y2);
  bool ccw = kind == kArcPieceCcwKind;
  double sweep = ccw ? a2 - a1 : a1 - a2;
  if (sweep <= 0) sweep += 360;
  int k = ChordDivisor(r);
  int n = static_cast<int>(kGeoTwoPi * r * (sweep / 360) / (double(r) / k));
  if (n == 0) return StartAndEnd(x1, y1, x2, y2, count);
  int total = n + 1;
  auto* pts = static_cast<FmtXY*>(MemAlloc(nullptr, size_t(total) * sizeof(FmtXY), "ArcToPiece"));
  if (!pts) {
    *count = 0;
    return nullptr;
  }
  double step = sweep / total;
  pts[0] = FmtXY{x1, y1};
  for (int i = 1; i < total; ++i) {
    double t = (ccw ? a1 + i * step : a1 - i * step) * kGeoDegToRad;
    pts[i] = PointOffset(cx, cy, dtol(r * std::cos(t)), dtol(r * std::sin(t)));
  }
  *count = total;
  return pts;
}
