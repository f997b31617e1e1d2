// The record update rule of the pair checks and the small constructions they
// share (end pads, points moved toward another point).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"

namespace {

// Saturates instead of wrapping, so a 64-bit gap too large for the record keeps its sign.
int32_t ClampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// A tie in both code and gap is no improvement, so the earlier finding stays.
bool drcImproves(const DrcCheckResult* r, int code, int64_t gap) {
  return code > r->errorClass || (code == r->errorClass && gap < r->distance);
}

bool drcRecordFinding(DrcCheckResult* r, int code, int64_t gap, FmtXY on_a, FmtXY on_b) {
  if (!drcImproves(r, code, gap)) return false;
  // errorClass stays as it was; until the caller raises it, the next finding is still judged
  // against the old class.
  r->distance = ClampToInt(gap);
  r->ax = on_a.x;
  r->ay = on_a.y;
  r->bx = on_b.x;
  r->by = on_b.y;
  return true;
}

FmtXY drcMoveToward(int32_t x, int32_t y, int32_t tx, int32_t ty, int64_t dist) {
  // Widened before subtracting, since the difference of two far-apart int32 coordinates can
  // overflow.
  double vx = double(tx) - x, vy = double(ty) - y;
  double len = std::sqrt(vx * vx + vy * vy);
  if (len == 0) return FmtXY{x, y};
  // From (0, 0) toward (3, 4) by 2, the offsets 1.2 and 1.6 give (1, 1); a dist beyond len
  // overshoots the target.
  return PointOffset(x, y, TruncToInt(vx * double(dist) / len), TruncToInt(vy * double(dist) / len));
}

DrcPadShape drcEndPad(const DRCLA& line, int32_t x, int32_t y) {
  // An odd width rounds down: 5 gives 2.
  int32_t half = line.width / 2;
  if (line.aperture % 2 == 0) return DrcPadShape{kPadRound, half, 0, x, y};
  return DrcPadShape{kPadRect, half, half, x, y};
}
