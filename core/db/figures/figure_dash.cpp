// Dashed lines.
#include "core/db/figures/figure_dash.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"

namespace {

DDMLRec Piece(int16_t kind, FmtXY s, FmtXY e, int32_t radius, int32_t cx, int32_t cy) {
  DDMLRec r{};
  r.body.kind = kind;
  r.body.length = radius;
  if (kind == kFigKindArcCcw) {
    r.body.p.centre.x = cx;
    r.body.p.centre.y = cy;
  } else {
    r.body.p.d.dx = e.x - s.x;
    r.body.p.d.dy = e.y - s.y;
  }
  r.body.u.ends.x1 = s.x;
  r.body.u.ends.y1 = s.y;
  r.body.u.ends.x2 = e.x;
  r.body.u.ends.y2 = e.y;
  return r;
}

}  // namespace

DDMLList* SplitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius, int32_t cx, int32_t cy,
                    int clockwise, int32_t dashA, int32_t gap, int32_t dashB, int32_t margin) {
  FmtXY s{x1, y1}, e{x2, y2};
  const bool arc = radius != 0;
  if (arc && clockwise) std::swap(s, e);
  const int16_t kind = arc ? kFigKindArcCcw : kFigKindLine;
  if (dashA == 0 || gap == 0) return DDML_Append(nullptr, Piece(kind, s, e, radius, cx, cy));
  if (dashB == 0) dashB = dashA;
  DDMLList* list = DDML_Append(nullptr, DDMLRec{});
  if (!list) return nullptr;
  list->count = 0;
  // A length that never advances would never end the walk.
  if (dashA < 0 || dashB < 0 || gap < 0) return DDML_Append(list, Piece(kind, s, e, radius, cx, cy));
  if (!arc) {
    const double len = Distance_Pnt_to_Pnt(s.x, s.y, e.x, e.y);
    double pos = 0;
    for (int n = 0; pos < len - margin && list; ++n) {
      const FmtXY a = XYfromPoint(s.x, s.y, e.x, e.y, static_cast<int32_t>(pos));
      pos = std::min(pos + (n % 2 == 0 ? dashA : dashB), len);
      const FmtXY b = XYfromPoint(s.x, s.y, e.x, e.y, static_cast<int32_t>(pos));
      list = DDML_Append(list, Piece(kind, a, b, 0, 0, 0));
      pos = std::min(pos + gap, len);
    }
    return list;
  }
  const double r = std::fabs(static_cast<double>(radius));
  const double angA = dashA / r, angB = dashB / r, angGap = gap / r, angMargin = margin / r;
  const double a0 = std::atan2(static_cast<double>(s.y) - cy, static_cast<double>(s.x) - cx);
  const double a1 = std::atan2(static_cast<double>(e.y) - cy, static_cast<double>(e.x) - cx);
  double sweep = a1 - a0;
  if (!(sweep > 1e-12)) sweep += 2 * 3.14159265358979;
  auto at = [&](double t) { return FmtXY{cx + dtol(r * std::cos(a0 + t)), cy + dtol(r * std::sin(a0 + t))}; };
  double pos = 0;
  for (int n = 0; sweep - angMargin > pos && list; ++n) {
    const FmtXY a = at(pos);
    pos = std::min(pos + (n % 2 == 0 ? angA : angB), sweep);
    const FmtXY b = at(pos);
    list = DDML_Append(list, Piece(kind, a, b, radius, cx, cy));
    pos = std::min(pos + angGap, sweep);
  }
  return list;
}
