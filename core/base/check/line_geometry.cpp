// Geometry of check lines and arcs: direction codes, perpendicular feet,
// extent and angle-range tests and line crossings.
//
// NOTES ON THE DESIGN
// (1) Axis-parallel and 45-degree lines are handled in integers, so crossings
//     and feet on them are exact; only general slopes go through doubles and
//     are truncated.
// (2) Straight primitives are ordered (x1 < x2, or x1 == x2 and y1 <= y2)
//     before the pair checks use them; the extent tests do not depend on it.
#include "core/base/check/line_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/geometry_internal.h"

bool drcIsFullCircle(const DRCLA& p) { return drcIsArc(p) && p.x1 == p.x2 && p.y1 == p.y2; }

void drcOrderLineEnds(DRCLA* line) {
  if (drcIsArc(*line)) return;
  if (line->x2 < line->x1 || (line->x1 == line->x2 && line->y2 < line->y1)) {
    std::swap(line->x1, line->x2);
    std::swap(line->y1, line->y2);
  }
  line->dx = static_cast<int32_t>(int64_t{line->x2} - line->x1);
  line->dy = static_cast<int32_t>(int64_t{line->y2} - line->y1);
}

int drcLine_angle_code(const DRCLA& line) {
  const int64_t dx = line.dx, dy = line.dy;
  if (dx == 0 && dy == 0) return -1;
  if (dy == 0) return dx > 0 ? 0 : 8;
  if (dx == 0) return dy > 0 ? 4 : 12;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  // Rows |dy| < |dx|, =, >; columns right-up, left-up, left-down, right-down.
  static constexpr int kCodes[3][4] = {{1, 7, 9, 15}, {2, 6, 10, 14}, {3, 5, 11, 13}};
  int row = ay < ax ? 0 : ay == ax ? 1 : 2;
  int col = dx > 0 ? (dy > 0 ? 0 : 3) : (dy > 0 ? 1 : 2);
  return kCodes[row][col];
}

int drcPtLin_suisen(int32_t px, int32_t py, const DRCLA& line, int32_t* fx, int32_t* fy) {
  const int64_t x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
  int64_t x, y;
  switch (drcLine_angle_code(line)) {
    case -1:  // no length: the line is its start point
      *fx = line.x1;
      *fy = line.y1;
      return 0;
    case 0: case 8: x = px; y = y1; break;
    case 4: case 12: x = x1; y = py; break;
    case 2: case 10:
      x = (px + x1 + py - y1) / 2;
      y = (py + y1 + px - x1) / 2;
      break;
    case 6: case 14:
      x = (px + x1 + y1 - py) / 2;
      y = (py + y1 + x1 - px) / 2;
      break;
    default: {
      const double m = double(y2 - y1) / double(x2 - x1), m2 = m * m;
      x = TruncToInt((x1 * m2 + m * (double(py) - y1) + px) / (m2 + 1));
      y = TruncToInt((y1 + m2 * py + m * (double(px) - x1)) / (m2 + 1));
    }
  }
  *fx = static_cast<int32_t>(x);
  *fy = static_cast<int32_t>(y);
  if (std::llabs(y2 - y1) < std::llabs(x2 - x1)) return x < std::min(x1, x2) || x > std::max(x1, x2) ? 1 : 0;
  return y < std::min(y1, y2) || y > std::max(y1, y2) ? 1 : 0;
}

int drcArcOnlineAngleCheck(int32_t px, int32_t py, const DRCLA& arc) {
  if (arc.x1 == arc.x2 && arc.y1 == arc.y2) return 0;
  return OnArcPointCheck(px, py, arc.dx, arc.dy, arc.x1, arc.y1, arc.x2, arc.y2, arc.length);
}

int drcPtArc_suisen(int32_t px, int32_t py, const DRCLA& arc, int32_t* fx, int32_t* fy) {
  const double vx = double(px) - arc.dx, vy = double(py) - arc.dy;
  const double len = std::sqrt(vx * vx + vy * vy);
  if (len == 0) {
    *fx = arc.x1;
    *fy = arc.y1;
    return 0;
  }
  *fx = static_cast<int32_t>(arc.dx + int64_t{TruncToInt(vx * arc.length / len)});
  *fy = static_cast<int32_t>(arc.dy + int64_t{TruncToInt(vy * arc.length / len)});
  return drcArcOnlineAngleCheck(*fx, *fy, arc);
}

int drcLineOnlinePointCheck(int32_t px, int32_t py, const DRCLA& line) {
  if (py < std::min(line.y1, line.y2)) return 2;
  if (py > std::max(line.y1, line.y2)) return 1;
  if (px < std::min(line.x1, line.x2)) return 2;
  if (px > std::max(line.x1, line.x2)) return 1;
  return 0;
}

FmtXY drcLineEndBeyond(int32_t px, int32_t py, const DRCLA& line) {
  const FmtXY s{line.x1, line.y1}, e{line.x2, line.y2};
  // The same order of tests as drcLineOnlinePointCheck, but the end taken is
  // the one whose coordinate the point passed, whichever way the line runs.
  if (py < std::min(line.y1, line.y2)) return line.y1 <= line.y2 ? s : e;
  if (py > std::max(line.y1, line.y2)) return line.y1 >= line.y2 ? s : e;
  if (px < std::min(line.x1, line.x2)) return line.x1 <= line.x2 ? s : e;
  if (px > std::max(line.x1, line.x2)) return line.x1 >= line.x2 ? s : e;
  return s;
}

namespace {

// Crossings farther out than this lie off the plane and are not reported.
constexpr int64_t kFarAway = 2000000000;

enum LineClass { kHorizontal, kVertical, kRising, kFalling, kGeneral };

LineClass ClassOf(const DRCLA& l) {
  if (l.dy == 0) return kHorizontal;
  if (l.dx == 0) return kVertical;
  if (l.dx == l.dy) return kRising;
  if (int64_t{l.dx} == -int64_t{l.dy}) return kFalling;
  return kGeneral;
}

bool AxisOrDiagonal(LineClass c) { return c != kGeneral; }

// Exact crossing of an axis-parallel line a with an axis-parallel or diagonal
// line b (of another class).
void ExactCrossing(const DRCLA& a, LineClass ca, const DRCLA& b, LineClass cb, int64_t* x, int64_t* y) {
  const int64_t x3 = b.x1, y3 = b.y1;
  if (ca == kHorizontal) {
    *y = a.y1;
    *x = cb == kVertical ? x3 : cb == kRising ? a.y1 - y3 + x3 : x3 + y3 - a.y1;
  } else {  // vertical
    *x = a.x1;
    *y = cb == kHorizontal ? y3 : cb == kRising ? y3 + a.x1 - x3 : y3 - a.x1 + x3;
  }
}

}  // namespace

int drcLineLineCrossPointCalc(const DRCLA& l1, const DRCLA& l2, int32_t* x, int32_t* y) {
  const LineClass c1 = ClassOf(l1), c2 = ClassOf(l2);
  if (c1 == c2 && c1 != kGeneral) return 0;
  int64_t cx, cy;
  if ((c1 == kHorizontal || c1 == kVertical) && AxisOrDiagonal(c2)) {
    ExactCrossing(l1, c1, l2, c2, &cx, &cy);
  } else if ((c2 == kHorizontal || c2 == kVertical) && AxisOrDiagonal(c1)) {
    ExactCrossing(l2, c2, l1, c1, &cx, &cy);
  } else {
    double fx, fy;
    if (c1 == kVertical || c2 == kVertical) {
      const DRCLA& v = c1 == kVertical ? l1 : l2;
      const DRCLA& o = c1 == kVertical ? l2 : l1;
      const double m = double(o.dy) / o.dx;
      fx = v.x1;
      fy = m * (double(v.x1) - o.x1) + o.y1;
    } else {
      const double m1 = double(l1.dy) / l1.dx, m2 = double(l2.dy) / l2.dx;
      if (m1 == m2) return 0;
      fx = (m1 * l1.x1 - l1.y1 - m2 * l2.x1 + l2.y1) / (m1 - m2);
      fy = (m1 * m2 * (double(l1.x1) - l2.x1) - m2 * l1.y1 + m1 * l2.y1) / (m1 - m2);
    }
    if (std::fabs(fx) > kFarAway || std::fabs(fy) > kFarAway) {
      *x = *y = 0;
      return 0;
    }
    cx = static_cast<int64_t>(fx);
    cy = static_cast<int64_t>(fy);
  }
  if (std::llabs(cx) > kFarAway || std::llabs(cy) > kFarAway) {  // exact, but off the plane
    *x = *y = 0;
    return 0;
  }
  *x = static_cast<int32_t>(cx);
  *y = static_cast<int32_t>(cy);
  return drcLineOnlinePointCheck(*x, *y, l1) == 0 && drcLineOnlinePointCheck(*x, *y, l2) == 0 ? kDrcCrossing : 0;
}
