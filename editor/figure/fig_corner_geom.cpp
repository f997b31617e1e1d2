// Corner geometry of figure polylines: the compass snap of a point seen from
// a fixed point, the corner two snapped directions meet at, and the new
// corner of a corner move for the elements that meet there.
//
// The snap bands are half-open so that a slope of exactly 1 takes the grid y
// (the steep side) and -1 the grid x; a vertical offset counts as slope +3
// or -3. The meeting table is keyed by the two direction codes with the
// smaller first; rows whose two directions are parallel need the fixed
// points on one line and then take the free grid coordinate of the cursor.
#include "editor/figure/fig_corner_geom.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/base/geometry/intersect.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"

namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The slope of P seen from F; a vertical offset counts as +3 (up) or -3
// (down or on F).
double Slope(FmtXY f, FmtXY p) {
  if (p.x == f.x) return p.y > f.y ? 3.0 : -3.0;
  return double(int64_t(p.y) - f.y) / double(int64_t(p.x) - f.x);
}

bool SameDiagonal(FmtXY a, FmtXY b) { return Abs(a.x - b.x) == Abs(a.y - b.y); }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The corner of the table row (da <= db); false when the row's requirement
// is not met.
bool MeetingCorner(int da, int db, FmtXY a, FmtXY b, FmtXY a_snap, FmtXY b_snap, FmtXY gc, FmtXY* c) {
  auto cross = [&] {
    int16_t crossing = 0;
    const FmtXY p = Kouten_LineLineforCmove(a.x, a.y, a_snap.x, a_snap.y, b.x, b.y, b_snap.x, b_snap.y, &crossing);
    if (!crossing) return false;
    *c = p;
    return true;
  };
  auto set = [&](int32_t x, int32_t y) {
    *c = FmtXY{x, y};
    return true;
  };
  const bool diag = !Same(a, b) && SameDiagonal(a, b);
  switch (da * 8 + db) {
    case 0 * 8 + 0:
    case 0 * 8 + 4:
    case 4 * 8 + 4:
      return a.y == b.y && set(gc.x, a.y);
    case 0 * 8 + 1: return set(b.x + Abs(a.y - b.y), a.y);
    case 0 * 8 + 2:
    case 0 * 8 + 6: return set(b.x, a.y);
    case 0 * 8 + 3:
    case 0 * 8 + 5: return set(b.x - Abs(b.y - a.y), a.y);
    case 0 * 8 + 7: return set(b.x + Abs(b.y - a.y), a.y);
    case 1 * 8 + 1: return diag && set(std::max(a.x, b.x), std::max(a.y, b.y));
    case 1 * 8 + 2:
    case 1 * 8 + 6: return set(b.x, a.y + Abs(b.x - a.x));
    case 1 * 8 + 3:
    case 1 * 8 + 7:
    case 3 * 8 + 5:
    case 5 * 8 + 7: return cross();
    case 1 * 8 + 4: return set(a.x + Abs(b.y - a.y), b.y);
    case 1 * 8 + 5: return SameDiagonal(a, b) && set(gc.x, a.y + gc.x - a.x);
    case 2 * 8 + 2:
    case 2 * 8 + 6:
    case 6 * 8 + 6: return a.x == b.x && set(a.x, gc.y);
    case 2 * 8 + 3: return set(a.x, b.y + Abs(b.x - a.x));
    case 2 * 8 + 4: return set(a.x, b.y);
    case 2 * 8 + 5:
    case 2 * 8 + 7: return set(a.x, b.y - Abs(b.x - a.x));
    case 3 * 8 + 3: return diag && set(std::min(a.x, b.x), std::max(a.y, b.y));
    case 3 * 8 + 4: return set(a.x + a.y - b.y, b.y);
    case 3 * 8 + 6: return set(b.x, a.x + a.y - b.x);
    case 3 * 8 + 7: return SameDiagonal(a, b) && set(gc.x, a.x + a.y - gc.x);
    case 4 * 8 + 5: return set(b.x + a.y - b.y, a.y);
    case 4 * 8 + 6: return set(b.x, a.y);
    case 4 * 8 + 7: return set(b.x + Abs(a.y - b.y), a.y);
    case 5 * 8 + 5: return diag && set(std::min(a.x, b.x), std::min(a.y, b.y));
    case 5 * 8 + 6: return set(b.x, a.y + b.x - a.x);
    case 6 * 8 + 7: return set(a.x, b.y + b.x - a.x);
    case 7 * 8 + 7: return diag && set(std::max(a.x, b.x), std::min(a.y, b.y));
    default: return false;
  }
}

// The end of the line that is not on the corner: its end point when its
// start lies there, else its start point.
FmtXY FarEnd(const QNFigRec& line, FmtXY corner) {
  const auto& e = line.u.ends;
  if (e.x1 == corner.x && e.y1 == corner.y) return {e.x2, e.y2};
  return {e.x1, e.y1};
}

}  // namespace

int PdlSnapDirection(const GrdObject* grid, FmtXY f, FmtXY* p) {
  const FmtXY g = GRD_RoundInGrid(grid, p->x, p->y);
  const double s = Slope(f, *p);
  const bool right = p->x >= f.x;
  // On the diagonal of slope +1 or -1 through F.
  const int32_t up_y_at_gx = f.y + g.x - f.x, up_x_at_gy = f.x + g.y - f.y;
  const int32_t down_y_at_gx = f.x + f.y - g.x, down_x_at_gy = f.x + f.y - g.y;
  int code;
  FmtXY out;
  if (s > 2.5) {
    code = right ? kPdlDirNorth : kPdlDirSouth, out = {f.x, g.y};
  } else if (s >= 1) {
    code = right ? kPdlDirNorthEast : kPdlDirSouthWest, out = {up_x_at_gy, g.y};
  } else if (s >= 0.4) {
    code = right ? kPdlDirNorthEast : kPdlDirSouthWest, out = {g.x, up_y_at_gx};
  } else if (s >= -0.4) {
    code = right ? kPdlDirEast : kPdlDirWest, out = {g.x, f.y};
  } else if (s >= -1) {
    code = right ? kPdlDirSouthEast : kPdlDirNorthWest, out = {g.x, down_y_at_gx};
  } else if (s >= -2.5) {
    code = right ? kPdlDirSouthEast : kPdlDirNorthWest, out = {down_x_at_gy, g.y};
  } else {
    code = right ? kPdlDirSouth : kPdlDirNorth, out = {f.x, g.y};
  }
  *p = out;
  return code;
}

int PdlCornerMoveGeom(const GrdObject* grid, FmtXY* a, FmtXY* c, FmtXY* b) {
  const FmtXY gc = GRD_RoundInGrid(grid, c->x, c->y);
  FmtXY a_snap = *c, b_snap = *c;
  int da = PdlSnapDirection(grid, *a, &a_snap);
  int db = PdlSnapDirection(grid, *b, &b_snap);
  if (db < da) {
    std::swap(*a, *b);
    std::swap(a_snap, b_snap);
    std::swap(da, db);
  }
  FmtXY corner{};
  if (!MeetingCorner(da, db, *a, *b, a_snap, b_snap, gc, &corner)) return 0;
  *c = corner;
  return 1;
}

int PdlCornerMovePoint(const GrdObject* grid, FmtXY old_corner, int32_t count, QNFigRec* const* records, FmtXY cursor,
                       FmtXY many_lines_point, FmtXY* out) {
  const QNFigRec* lines[2] = {nullptr, nullptr};
  int32_t n = 0;
  for (int32_t i = 0; records && i < count; ++i) {
    if (!records[i] || records[i]->kind != kFigKindLine) continue;
    if (n < 2) lines[n] = records[i];
    ++n;
  }
  if (n == 0) return 0;
  if (n >= 3) {
    *out = many_lines_point;
    return 1;
  }
  FmtXY a = FarEnd(*lines[0], old_corner);
  if (n == 2) {
    FmtXY b = FarEnd(*lines[1], old_corner);
    if (!PdlCornerMoveGeom(grid, &a, &cursor, &b)) return 0;
  } else {
    PdlSnapDirection(grid, a, &cursor);
  }
  *out = cursor;
  return 1;
}
