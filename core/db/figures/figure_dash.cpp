/*
 * Turns one line or arc into a list of pieces that follow a dash pattern. SplitLine settles
 * direction and pattern first, then WalkDashes steps along the element, by length on a line and by
 * angle in radians on an arc. It hands each from-to pair to a callback that appends one record,
 * and a failed append ends the walk.
 */
#include "core/db/figures/figure_dash.h"

#include <cmath>
#include <numbers>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/line_list_internal.h"

namespace {

int32_t RoundOff(double v) { return static_cast<int32_t>(std::lround(v)); }

bool AddLine(DDMLHead** list, FmtXY a, FmtXY b) {
  DDMLRec* rec = DDML_Append(nullptr, list);
  if (!rec) return false;
  DdmlSetLine(rec, 0, -1, -1, a, b);
  return true;
}

bool AddArc(DDMLHead** list, FmtXY a, FmtXY b, FmtXY centre, int32_t radius) {
  DDMLRec* rec = DDML_Append(nullptr, list);
  if (!rec) return false;
  DdmlSetArc(rec, kFigKindArcCcw, 0, -1, -1, a, b, centre, radius);
  return true;
}

// Walks [0, total) in dashes: calls piece(from, to) for each, false to stop.
template <typename T, typename Piece>
void WalkDashes(T total, T margin, T dashA, T gap, T dashB, Piece piece) {
  T pos = 0;
  // A piece starts only before total - margin. Total 100, dashes 30 and 5, gap 10 and margin 0
  // give 0-30, 40-45, 55-85 and 95-100.
  for (int n = 0; pos < total - margin; ++n) {
    const T from = pos;
    pos = std::min(total, pos + (n % 2 == 0 ? dashA : dashB));
    if (!piece(from, pos)) return;
    pos = std::min(total, pos + gap);
  }
}

}  // namespace

DDMLHead* SplitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius, int32_t cx, int32_t cy,
                    int clockwise, int32_t dashA, int32_t gap, int32_t dashB, int32_t endMargin) {
  DDMLHead* list = DDML_Create(nullptr);
  if (!list) return nullptr;
  FmtXY s{x1, y1}, e{x2, y2};
  const FmtXY c{cx, cy};
  if (radius != 0 && clockwise) std::swap(s, e);
  if (dashB == 0) dashB = dashA;
  // With dash and gap both 0 the walk would never advance, so such patterns must not reach it.
  if (dashA == 0 || gap == 0) {
    if (radius != 0) AddArc(&list, s, e, c, radius);
    else AddLine(&list, s, e);
    return list;
  }
  if (radius == 0) {
    const int32_t len = Distance_Pnt_to_Pnt(s.x, s.y, e.x, e.y);
    WalkDashes<int32_t>(len, endMargin, dashA, gap, dashB, [&](int32_t from, int32_t to) {
      return AddLine(&list, XYfromPoint(s.x, s.y, e.x, e.y, from), XYfromPoint(s.x, s.y, e.x, e.y, to));
    });
    return list;
  }
  const double r = radius;
  const double a0 = std::atan2(double(s.y) - cy, double(s.x) - cx);
  double sweep = std::atan2(double(e.y) - cy, double(e.x) - cx) - a0;
  // From 90 to -90 degrees the difference is -180 and becomes 180; coinciding ends give 0 and
  // become a full turn.
  if (!(sweep > 1e-12)) sweep += 2 * std::numbers::pi;
  auto at = [&](double a) { return FmtXY{RoundOff(cx + r * std::cos(a0 + a)), RoundOff(cy + r * std::sin(a0 + a))}; };
  WalkDashes<double>(sweep, endMargin / r, dashA / r, gap / r, dashB / r,
                     [&](double from, double to) { return AddArc(&list, at(from), at(to), c, radius); });
  return list;
}
