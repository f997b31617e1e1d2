// Arc sanity, point in fill and extents of check primitives (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The point-in-fill test counts crossings half-open (a point on the
//     point's row counts as below it), each edge from its own two ends, and
//     reads their parity: no vertex, horizontal edge or tangent on the ray
//     needs a case of its own, no edge's direction is read, and the count
//     from the edges near the row is the whole walk's. The exported
//     single-edge code keeps its own analysis of ends on the ray.
// (2) A point on the boundary is decided before the crossings are counted.
#include "core/base/check/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"

namespace {

struct Ray {
  int startCode = 0;  // 0 or +-1
  int endCode = 0;    // 0 or +-2
  int crossings = 0;  // signed, between the ends
  bool onRay = false;  // horizontal on the ray: passed over
  bool circle = false;
};

bool Reversed(const DRCLA& e) { return (e.flags & kDrclaFlagEndsExchanged) != 0; }

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Counterclockwise angle in degrees from direction a to direction b, [0, 360).
double Ccw(double a, double b) {
  double d = b - a;
  return d < 0 ? d + 360 : d;
}

Ray LineRay(FmtXY p, const DRCLA& e) {
  Ray r;
  FmtXY s{e.x1, e.y1}, t{e.x2, e.y2};
  if (Reversed(e)) std::swap(s, t);
  if (s.y == t.y) {
    r.onRay = s.y == p.y;
    return r;
  }
  int dir = t.y > s.y ? 1 : -1;
  if (s.y == p.y) {
    if (s.x <= p.x) r.startCode = dir;
  } else if (t.y == p.y) {
    if (t.x <= p.x) r.endCode = 2 * dir;
  } else if (std::min(s.y, t.y) < p.y && p.y < std::max(s.y, t.y)) {
    double x = s.x + (double(p.y) - s.y) * (double(t.x) - s.x) / (double(t.y) - s.y);
    if (x <= p.x) r.crossings = dir;
  }
  return r;
}

// The y-direction of travel leaving (sign 1) or reaching (sign -1) an arc end
// at direction a, the arc running counterclockwise when ccw.
int EndDirection(double a, int cy, int py, bool ccw, bool leaving) {
  double c = std::cos(a * kGeoDegToRad);
  int dir = std::fabs(c) > 1e-12 ? Sign(c) * (ccw ? 1 : -1) : 0;
  if (dir == 0) dir = (cy > py ? 1 : -1) * (leaving ? 1 : -1);  // at the top or bottom of the circle
  return dir;
}

Ray ArcRay(FmtXY p, const DRCLA& e) {
  Ray r;
  const double cx = e.dx, cy = e.dy, rad = e.length;
  if (e.x1 == e.x2 && e.y1 == e.y2) {
    r.circle = std::hypot(p.x - cx, p.y - cy) < rad;
    return r;
  }
  if (p.y > cy + rad || p.y < cy - rad || cx - rad > p.x) return r;
  bool ccw = !Reversed(e);
  FmtXY from{e.x1, e.y1}, to{e.x2, e.y2};
  if (!ccw) std::swap(from, to);
  double a1 = AngleDirection(e.dx, e.dy, e.x1, e.y1), a2 = AngleDirection(e.dx, e.dy, e.x2, e.y2);
  double span = Ccw(a1, a2);
  if (from.y == p.y && from.x <= p.x)
    r.startCode = EndDirection(ccw ? a1 : a2, e.dy, p.y, ccw, true);
  if (to.y == p.y && to.x <= p.x) r.endCode = 2 * EndDirection(ccw ? a2 : a1, e.dy, p.y, ccw, false);
  double h = rad * rad - (p.y - cy) * (p.y - cy);
  if (h <= 0) return r;  // tangent: a touch, no crossing
  double o = std::sqrt(h);
  for (double x : {cx + o, cx - o}) {
    if (x > p.x) continue;
    double a = std::atan2(p.y - cy, x - cx) * 180 / kGeoPi;
    if (a < 0) a += 360;
    double at = Ccw(a1, a);
    if (at <= 0 || at >= span) continue;
    // An end on the ray is a vertex, whatever its rounding off the circle.
    if ((e.y1 == p.y && std::fabs(x - e.x1) < 1) || (e.y2 == p.y && std::fabs(x - e.x2) < 1)) continue;
    r.crossings += Sign(x - cx) * (ccw ? 1 : -1);
  }
  return r;
}

Ray EdgeRay(FmtXY p, const DRCLA& e) { return drcIsArc(e) ? ArcRay(p, e) : LineRay(p, e); }

bool OnEdge(FmtXY p, const DRCLA& e) {
  if (!drcIsArc(e)) {
    int64_t cross = (int64_t{e.x2} - e.x1) * (int64_t{p.y} - e.y1) - (int64_t{e.y2} - e.y1) * (int64_t{p.x} - e.x1);
    return cross == 0 && p.x >= std::min(e.x1, e.x2) && p.x <= std::max(e.x1, e.x2) &&
           p.y >= std::min(e.y1, e.y2) && p.y <= std::max(e.y1, e.y2);
  }
  if (std::fabs(std::hypot(double(p.x) - e.dx, double(p.y) - e.dy) - e.length) > 0.5) return false;
  if (drcIsFullCircle(e)) return true;
  double a1 = AngleDirection(e.dx, e.dy, e.x1, e.y1), a2 = AngleDirection(e.dx, e.dy, e.x2, e.y2);
  return Ccw(a1, AngleDirection(e.dx, e.dy, p.x, p.y)) <= Ccw(a1, a2);
}

// The crossings of the ray by one edge, counted half-open: a point on the
// row counts as below it, so a vertex, a horizontal edge or a tangent on the
// ray is never a case of its own, and every edge's part rests on its own two
// ends alone. Where the edge crosses, it counts when it does so at the point
// or left of it. The count's parity decides, so an outline whose edges lost
// their direction (ends put in order without the exchange mark) is read
// right too.
int LineCrossings(FmtXY p, const DRCLA& e) {
  FmtXY s{e.x1, e.y1}, t{e.x2, e.y2};
  if (Reversed(e)) std::swap(s, t);
  const bool sAbove = s.y > p.y, tAbove = t.y > p.y;
  if (sAbove == tAbove) return 0;
  // The crossing's x against the point's, without division.
  const int64_t dx = int64_t{t.x} - s.x, dy = int64_t{t.y} - s.y;
  const int64_t along = (int64_t{p.y} - s.y) * dx, to = (int64_t{p.x} - s.x) * dy;
  const bool left = dy > 0 ? along <= to : along >= to;
  return left ? 1 : 0;
}

// An arc taken counterclockwise as its y-monotone parts, split where it
// passes the top and bottom of its circle: each part crosses when its ends
// lie either side of the row, there where its half of the circle meets the
// row (at its end when that end lies on the row). The ends are the stored
// ones, rounded off the circle as they may be, so the parts join each other
// and the outline's neighbouring edges exactly.
int ArcCrossings(FmtXY p, const DRCLA& e) {
  const double cx = e.dx, cy = e.dy, rad = e.length;
  if (e.x1 == e.x2 && e.y1 == e.y2) return std::hypot(p.x - cx, p.y - cy) < rad ? 1 : 0;
  struct At {
    FmtXY pt;
    double angle;  // counterclockwise from the first end
  };
  const double a1 = AngleDirection(e.dx, e.dy, e.x1, e.y1);
  const double span = Ccw(a1, AngleDirection(e.dx, e.dy, e.x2, e.y2));
  At pts[4];
  int n = 0;
  pts[n++] = {{e.x1, e.y1}, 0};
  const FmtXY top{e.dx, e.dy + e.length}, bottom{e.dx, e.dy - e.length};
  const double toTop = Ccw(a1, 90), toBottom = Ccw(a1, 270);
  At splits[2] = {{top, toTop}, {bottom, toBottom}};
  if (toBottom < toTop) std::swap(splits[0], splits[1]);
  for (const At& split : splits)
    if (split.angle > 0 && split.angle < span) pts[n++] = split;
  pts[n++] = {{e.x2, e.y2}, span};
  const double h = rad * rad - (double(p.y) - cy) * (double(p.y) - cy);
  const double o = h > 0 ? std::sqrt(h) : 0;
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const FmtXY u = pts[i].pt, v = pts[i + 1].pt;
    const bool uAbove = u.y > p.y, vAbove = v.y > p.y;
    if (uAbove == vAbove) continue;
    double x;
    if (u.y == p.y) {
      x = u.x;
    } else if (v.y == p.y) {
      x = v.x;
    } else {
      const double mid = (a1 + (pts[i].angle + pts[i + 1].angle) / 2) * kGeoDegToRad;
      x = std::cos(mid) >= 0 ? cx + o : cx - o;
    }
    if (x <= p.x) ++count;
  }
  return count;
}

int Crossings(FmtXY p, const DRCLA& e) { return drcIsArc(e) ? ArcCrossings(p, e) : LineCrossings(p, e); }

// Whether the point lies inside one outline, from the edges edges[c[0 .. n -
// 1]]: every edge that can cross the ray at or left of the point, or all of
// them. An edge that cannot counts nothing.
bool InsideOutline(FmtXY p, const DRCLA* edges, const int32_t* c, int32_t n) {
  int count = 0;
  for (int32_t j = 0; j < n; ++j) count += Crossings(p, edges[c ? c[j] : j]);
  return count % 2 != 0;
}

bool Reaches(double a1, double span, double axis) { return Ccw(a1, axis) <= span; }

}  // namespace

int DrcArcStructCheck(const DRCLA* arc) {
  int32_t r = arc->length;
  int64_t ds = Distance_Pnt_to_Pnt(arc->dx, arc->dy, arc->x1, arc->y1);
  int64_t de = Distance_Pnt_to_Pnt(arc->dx, arc->dy, arc->x2, arc->y2);
  return std::llabs(ds - r) > r / 10 || std::llabs(de - r) > r / 10 ? 0 : 1;
}

int DrcArcStructCheck_noLimit(const DRCLA* arc) {
  if (arc->x1 == arc->x2 && arc->y1 == arc->y2) return 1;
  if (arc->x1 != arc->x2 && arc->y1 != arc->y2) return 1;
  int64_t r = arc->length;
  int64_t ds = Distance_Pnt_to_Pnt(arc->dx, arc->dy, arc->x1, arc->y1);
  int64_t de = Distance_Pnt_to_Pnt(arc->dx, arc->dy, arc->x2, arc->y2);
  return std::llabs(ds - r) > 1 || std::llabs(de - r) > 1 ? 0 : 1;
}

int Drc_winding_number(FmtXY point, const DRCLA* edge) {
  Ray r = EdgeRay(point, *edge);
  if (r.onRay) return kDrcWindOnRay;
  if (r.circle) return kDrcWindCircle;
  if (r.startCode) return r.startCode * kDrcWindStart;
  if (r.endCode) return r.endCode;
  return r.crossings == 0 ? kDrcWindNone : Sign(r.crossings) * kDrcWindCross;
}

int Plane_inside_check(int32_t x, int32_t y, int32_t last, const DRCLA* edges) {
  FmtXY p{x, y};
  for (int32_t i = 0; i <= last; ++i)
    if (OnEdge(p, edges[i])) return 1;
  for (int32_t first = 0, outline = 0; first <= last; ++outline) {
    int32_t end = first;
    while (end < last && !(edges[end].flags & kDrclaFlagLastEdge)) ++end;
    if ((outline == 0) != InsideOutline(p, edges + first, nullptr, end - first + 1)) return 0;
    first = end + 1;
  }
  return 1;
}

int Plane_inside_check_near(int32_t x, int32_t y, const DRCLA* edges, const int32_t* ends, int32_t outlines,
                            const int32_t* near, int32_t count) {
  FmtXY p{x, y};
  for (int32_t k = 0; k < count; ++k)
    if (OnEdge(p, edges[near[k]])) return 1;
  // An outline without a near edge is crossed nowhere: fine for a hole, outside for the
  // outer boundary. Only the outlines of near edges are counted.
  if (outlines < 1 || count < 1 || near[0] > ends[0]) return 0;
  for (int32_t k = 0; k < count;) {
    const int32_t o = static_cast<int32_t>(std::lower_bound(ends, ends + outlines, near[k]) - ends);
    if (o >= outlines) break;
    const int32_t end = ends[o];
    int32_t k2 = k;
    while (k2 < count && near[k2] <= end) ++k2;
    if ((o == 0) != InsideOutline(p, edges, near + k, k2 - k)) return 0;
    k = k2;
  }
  return 1;
}

MinMaxRect drcPrimMinMax(const DRCLA& e, int32_t margin) {
  MinMaxRect b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  if (drcIsArc(e)) {
    bool full = drcIsFullCircle(e);
    double a1 = AngleDirection(e.dx, e.dy, e.x1, e.y1);
    double span = full ? 360 : Ccw(a1, AngleDirection(e.dx, e.dy, e.x2, e.y2));
    if (full || Reaches(a1, span, 0)) b.maxx = e.dx + e.length;
    if (full || Reaches(a1, span, 90)) b.maxy = e.dy + e.length;
    if (full || Reaches(a1, span, 180)) b.minx = e.dx - e.length;
    if (full || Reaches(a1, span, 270)) b.miny = e.dy - e.length;
  }
  return MinMaxRect{b.minx - margin, b.miny - margin, b.maxx + margin, b.maxy + margin};
}

LtrbRect drcPrimLtrb(const DRCLA& prim, int32_t margin) {
  MinMaxRect b = drcPrimMinMax(prim, margin);
  return LtrbRect{b.minx, b.maxy, b.maxx, b.miny};
}

MinMaxRect drcPadMinMax(int32_t x, int32_t y, int32_t margin) {
  return MinMaxRect{x - margin, y - margin, x + margin, y + margin};
}

LtrbRect drcPadLtrb(int32_t x, int32_t y, int32_t margin) {
  return LtrbRect{x - margin, y + margin, x + margin, y - margin};
}

int DrcLineSearchAreaSet2(int32_t margin, const DRCLA* prim, int32_t* minx, int32_t* miny, int32_t* maxx,
                          int32_t* maxy) {
  MinMaxRect b = drcPrimMinMax(*prim, margin);
  *minx = b.minx;
  *miny = b.miny;
  *maxx = b.maxx;
  *maxy = b.maxy;
  return 0;
}
