// The pair test of the plane check: two segments, a segment and an arc, or
// two arcs of one converted plane, with the end-point pad tests behind them.
//
// NOTES ON THE DESIGN
// (1) The state of one test (clearance, reaches, overlap distances) lives in
//     a local Pair, so the board rule check and the plane check may call it
//     one after the other without sharing anything.
// (2) Two segments of one direction cross where they run on one line and an
//     end of one lies on the other, not merely on the other's end.
// (3) Segment crossings are computed in long double from the two lines'
//     cross products, so a crossing on an end point comes out exactly on it
//     (the rule "meeting at an end is no crossing" depends on that).
// (4) Two arcs whose bodies cross are a contact like two crossing segments;
//     a crossing on an end point of either is no crossing, as for segments.
// (5) With the plane check's reach of 0 the pad tests never report; they
//     matter only for a caller with a positive clearance.
#include "editor/planes/plane_drc_pair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/check/contact_points.h"
#include "core/base/check/drc_records.h"
#include "core/base/check/line_geometry.h"

namespace {

struct Pad {
  int64_t x, y;
  int64_t hx, hy;  // hy 0: round of radius hx
};

struct Pair {
  int64_t c = 0;     // clearance
  int64_t h = 0;     // half the width
  int64_t over = 0;  // overlap allowance (always 0 here)
  DrcCheckResult* rec = nullptr;
  int64_t contactX = 0, contactY = 0;
};

bool InSweep(const DRCLA& arc, int64_t x, int64_t y) {
  return drcArcOnlineAngleCheck(int32_t(x), int32_t(y), arc) == 0;
}
bool InExtent(const DRCLA& seg, int64_t x, int64_t y) {
  return drcLineOnlinePointCheck(int32_t(x), int32_t(y), seg) == 0;
}
bool IsEndOf(const DRCLA& p, int64_t x, int64_t y) {
  return (x == p.x1 && y == p.y1) || (x == p.x2 && y == p.y2);
}
bool NearEndOf(const DRCLA& p, int64_t x, int64_t y) {
  return (std::llabs(x - p.x1) <= 1 && std::llabs(y - p.y1) <= 1) ||
         (std::llabs(x - p.x2) <= 1 && std::llabs(y - p.y2) <= 1);
}

// Pad against pad: 0, 1 (within reach) or 7 (overlap).
int PadPad(const Pair& s, const Pad& a, const Pad& b) {
  const int64_t dx = std::llabs(a.x - b.x), dy = std::llabs(a.y - b.y);
  const bool ra = a.hy == 0, rb = b.hy == 0;
  if (ra && rb) {
    const int64_t reach = a.hx + b.hx + s.c, over = std::max<int64_t>(0, a.hx + b.hx - s.over);
    if (!(dx < reach && dy < reach)) return 0;
    const double d2 = double(dx) * dx + double(dy) * dy;
    if (double(over) * over >= d2) return 7;
    if (double(reach) * reach >= d2) {
      s.rec->distance = int32_t(std::sqrt(d2) - double(a.hx + b.hx));
      return 1;
    }
    return 0;
  }
  const int64_t ax = a.hx, ay = ra ? a.hx : a.hy, bx = b.hx, by = rb ? b.hx : b.hy;
  if (!ra && !rb) {
    const int64_t rx = ax + bx + s.c, ry = ay + by + s.c;
    if (!(dx < rx && dy < ry)) return 0;
    const int64_t ox = std::max<int64_t>(0, ax + bx - s.over), oy = std::max<int64_t>(0, ay + by - s.over);
    return dx <= ox && dy <= oy ? 7 : 1;
  }
  // A rectangle against a circle: the circle centre's distance to the box.
  const Pad& rect = ra ? b : a;
  const Pad& circ = ra ? a : b;
  const double gx = std::max<double>(0, double(std::llabs(circ.x - rect.x) - rect.hx));
  const double gy = std::max<double>(0, double(std::llabs(circ.y - rect.y) - rect.hy));
  const double d = std::hypot(gx, gy);
  if (d <= double(circ.hx - s.over) && d < double(circ.hx + s.c)) return 7;
  return d < double(circ.hx + s.c) ? 1 : 0;
}

Pad Round(int64_t x, int64_t y, int64_t r) { return Pad{x, y, r, 0}; }

int ToContact(Pair& s, const Pad& pad) {
  s.contactX = pad.x;
  s.contactY = pad.y;
  return 3;
}

// Pad against a segment: the partner pad sits at the foot of the
// perpendicular, clamped to the segment.
int PadSeg(Pair& s, const Pad& pad, const DRCLA& seg) {
  int32_t fx = 0, fy = 0;
  const bool inside = drcPtLin_suisen(int32_t(pad.x), int32_t(pad.y), seg, &fx, &fy) == 0 && InExtent(seg, fx, fy);
  if (!inside) {
    const double d1 = std::hypot(double(pad.x - seg.x1), double(pad.y - seg.y1));
    const double d2 = std::hypot(double(pad.x - seg.x2), double(pad.y - seg.y2));
    fx = d1 <= d2 ? seg.x1 : seg.x2;
    fy = d1 <= d2 ? seg.y1 : seg.y2;
  }
  const int r = PadPad(s, pad, Round(fx, fy, s.h));
  if (r == 6) return 0;
  if (r == 7 && inside) {
    const Pad round = Round(pad.x, pad.y, pad.hx);
    int again = PadPad(s, round, Round(fx, fy, s.h));
    if (again != 7) again = PadPad(s, round, Round(seg.x2, seg.y2, s.h));
    if (again > 0 && again != 7) return ToContact(s, pad);
  }
  return r;
}

// Pad against an arc: the partner sits on the circle nearest the pad's
// centre when that point is inside the sweep, else on the arc's ends.
int PadArc(Pair& s, const Pad& pad, const DRCLA& arc) {
  const double vx = double(pad.x - arc.dx), vy = double(pad.y - arc.dy), n = std::hypot(vx, vy);
  int best = 0;
  auto at = [&](int64_t x, int64_t y, bool onCircle) {
    int r = PadPad(s, pad, Round(x, y, s.h));
    if (r == 6) r = 7;
    if (r == 7 && onCircle) r = ToContact(s, pad);
    best = std::max(best, r);
  };
  if (n > 0) {
    const int64_t px = arc.dx + int64_t(vx * arc.length / n), py = arc.dy + int64_t(vy * arc.length / n);
    if (InSweep(arc, px, py)) {
      at(px, py, true);
      return best;
    }
  }
  at(arc.x1, arc.y1, false);
  if (best != 7) at(arc.x2, arc.y2, false);
  return best;
}

// End-point tests: the highest code wins, 7 at once.
template <typename... Tests>
int EndTests(Tests... tests) {
  int best = 0;
  auto one = [&best](auto& test) {
    if (best == 7) return;
    best = std::max(best, test());
  };
  (one(tests), ...);
  return best;
}

bool CrossSegments(const DRCLA& a, const DRCLA& b, int64_t* x, int64_t* y) {
  const long double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
  const long double den = ax * by - ay * bx;
  if (den == 0) return false;
  const long double num = (static_cast<long double>(b.x1) - a.x1) * by - (static_cast<long double>(b.y1) - a.y1) * bx;
  const long double px = a.x1 + ax * num / den, py = a.y1 + ay * num / den;
  if (px > 2e9L || px < -2e9L || py > 2e9L || py < -2e9L) return false;
  auto snap = [](long double v) {
    const long double r = std::nearbyint(v);
    return int64_t(std::fabs(v - r) < 1e-6L ? r : std::trunc(v));
  };
  *x = snap(px);
  *y = snap(py);
  return InExtent(a, *x, *y) && InExtent(b, *x, *y);
}

int SegSeg(Pair& s, const DRCLA* a, const DRCLA* b) {
  if (a->x1 == b->x1 && a->y1 == b->y1 && a->x2 == b->x2 && a->y2 == b->y2) {
    s.rec->distance = 0;
    s.rec->ax = a->x1, s.rec->ay = a->y1, s.rec->bx = a->x2, s.rec->by = a->y2;
    return 6;
  }
  const int ca = PlaneDrc_DirClass(*a);
  int64_t x = 0, y = 0;
  bool cross = false, branch = false;
  if (ca >= 0 && ca == PlaneDrc_DirClass(*b)) {
    // Same direction: a crossing only where they run on one line and an
    // end of one lies on the other (ends that merely meet do not count).
    const int64_t cr = (int64_t{b->x1} - a->x1) * (int64_t{a->y2} - a->y1) -
                       (int64_t{b->y1} - a->y1) * (int64_t{a->x2} - a->x1);
    auto endOn = [](const DRCLA& p, const DRCLA& q) {
      return (InExtent(q, p.x1, p.y1) && !IsEndOf(q, p.x1, p.y1)) || (InExtent(q, p.x2, p.y2) && !IsEndOf(q, p.x2, p.y2));
    };
    if (cr == 0 && (endOn(*a, *b) || endOn(*b, *a))) branch = true, x = a->x1, y = a->y1;
  } else {
    cross = CrossSegments(*a, *b, &x, &y);
  }
  if (branch || (cross && !IsEndOf(*a, x, y) && !IsEndOf(*b, x, y))) {
    s.contactX = x, s.contactY = y;
    return 3;
  }
  if (cross) return 0;
  auto sq = [&](int64_t px, int64_t py) { return Pad{px, py, s.h, s.h}; };
  return EndTests([&] { return PadSeg(s, sq(a->x1, a->y1), *b); }, [&] { return PadSeg(s, sq(a->x2, a->y2), *b); },
                  [&] { return PadSeg(s, sq(b->x1, b->y1), *a); }, [&] { return PadSeg(s, sq(b->x2, b->y2), *a); });
}

int SegArc(Pair& s, const DRCLA& seg, const DRCLA& arc) {
  const double cx = arc.dx, cy = arc.dy, r = arc.length;
  const double ux0 = double(seg.x2) - seg.x1, uy0 = double(seg.y2) - seg.y1, len = std::hypot(ux0, uy0);
  int code = 0;
  int64_t p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  if (len > 0) {
    const double ux = ux0 / len, uy = uy0 / len;
    // Foot of the perpendicular from the centre onto the line.
    const double t = (cx - seg.x1) * ux + (cy - seg.y1) * uy;
    const double fx = seg.x1 + t * ux, fy = seg.y1 + t * uy;
    const double d = std::hypot(fx - cx, fy - cy);
    const double reach = double(s.h + s.c) + r;
    if (std::fabs(fx - cx) <= reach && std::fabs(fy - cy) <= reach) {
      if (d > r) {
        code = 1;
        p1x = int64_t(cx + (fx - cx) * r / d), p1y = int64_t(cy + (fy - cy) * r / d);
      } else if (d == r) {
        code = 7;
      } else {
        code = 3;
        if (d < 0.001) {
          p1x = int64_t(cx + ux * r), p1y = int64_t(cy + uy * r);
          p2x = int64_t(cx - ux * r), p2y = int64_t(cy - uy * r);
        } else if (seg.y1 == seg.y2 || seg.x1 == seg.x2) {
          // Horizontal and vertical lines exactly: the line's own coordinate kept.
          const double half = std::sqrt(r * r - d * d);
          const bool flat = seg.y1 == seg.y2;
          p1x = flat ? std::llround(cx - half) : seg.x1, p1y = flat ? seg.y1 : std::llround(cy - half);
          p2x = flat ? std::llround(cx + half) : seg.x1, p2y = flat ? seg.y1 : std::llround(cy + half);
        } else {
          const double th = std::atan2(fy - cy, fx - cx), ph = std::acos(d / r);
          p1x = std::llround(cx + r * std::cos(th + ph)), p1y = std::llround(cy + r * std::sin(th + ph));
          p2x = std::llround(cx + r * std::cos(th - ph)), p2y = std::llround(cy + r * std::sin(th - ph));
        }
      }
    }
  }
  int best = 0;
  if (code == 1) {
    if (InSweep(arc, p1x, p1y)) best = PadSeg(s, Round(p1x, p1y, s.h), seg);
    if (best == 3) return 3;
  } else if (code == 3) {
    for (auto [px, py] : {std::pair{p1x, p1y}, std::pair{p2x, p2y}})
      if (InExtent(seg, px, py) && InSweep(arc, px, py)) {
        s.contactX = px, s.contactY = py;
        return 3;
      }
  }
  auto sq = [&](int64_t px, int64_t py) { return Pad{px, py, s.h, s.h}; };
  const int ends =
      EndTests([&] { return PadArc(s, sq(seg.x1, seg.y1), arc); }, [&] { return PadArc(s, sq(seg.x2, seg.y2), arc); },
               [&] { return PadSeg(s, Round(arc.x1, arc.y1, s.h), seg); },
               [&] { return PadSeg(s, Round(arc.x2, arc.y2, s.h), seg); });
  return ends == 7 ? 7 : std::max(best, ends);
}

int ArcArc(Pair& s, const DRCLA& a, const DRCLA& b) {
  if (a.dx == b.dx && a.dy == b.dy && a.length == b.length && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
      a.y2 == b.y2) {
    s.rec->distance = 0;
    s.rec->ax = a.x1, s.rec->ay = a.y1, s.rec->bx = a.x2, s.rec->by = a.y2;
    return 6;
  }
  const int ends = EndTests([&] { return PadArc(s, Round(a.x1, a.y1, s.h), b); },
                            [&] { return PadArc(s, Round(a.x2, a.y2, s.h), b); },
                            [&] { return PadArc(s, Round(b.x1, b.y1, s.h), a); },
                            [&] { return PadArc(s, Round(b.x2, b.y2, s.h), a); });
  if (ends != 0 || (a.dx == b.dx && a.dy == b.dy)) return ends;
  DRCLA ca = a, cb = b;
  ca.width = cb.width = int32_t(2 * s.h);
  DrcCheckResult local{};
  FmtXY pts[2]{};
  const int r = drcArcArcCrossPointCalc(ca, cb, pts, &local);
  if (r == 3) {
    if (NearEndOf(a, pts[0].x, pts[0].y) || NearEndOf(b, pts[0].x, pts[0].y)) return 0;
    return ToContact(s, Round(pts[0].x, pts[0].y, 0));
  }
  if ((r == 1 || r == 4) && PadPad(s, Round(pts[0].x, pts[0].y, s.h), Round(pts[1].x, pts[1].y, s.h)) > 0)
    return ToContact(s, Round(pts[0].x, pts[0].y, 0));
  return 0;
}

}  // namespace

int PlaneDrc_DirClass(const DRCLA& seg) {
  const int64_t dx = int64_t{seg.x2} - seg.x1, dy = int64_t{seg.y2} - seg.y1;
  if (dy == 0) return 0;
  if (dx == 0) return 1;
  if (dx == dy) return 2;
  if (dx == -dy) return 3;
  return -1;
}

int PlaneDrc_CheckPair(const DRCLA* a, const DRCLA* b, int32_t width, int32_t clearance, DrcCheckResult* rec, int zeroWidth) {
  Pair s;
  s.rec = rec;
  if (zeroWidth) {
    s.c = rec->clearance;
    s.h = 0;
    rec->tolerance = 0;
  } else {
    s.c = clearance;
    s.h = width / 2;
    rec->clearance = int32_t(int64_t{width} + clearance);
    rec->tolerance = width;
  }
  int code = 0;
  if (drcIsArc(*a) && drcIsArc(*b))
    code = ArcArc(s, *a, *b);
  else if (drcIsArc(*a))
    code = SegArc(s, *b, *a);
  else if (drcIsArc(*b))
    code = SegArc(s, *a, *b);
  else
    code = SegSeg(s, a, b);
  if (code == 3) {
    rec->distance = 0;
    rec->ax = int32_t(s.contactX);
    rec->ay = int32_t(s.contactY);
    rec->spare[0] = int32_t(s.h + s.c);
  }
  rec->errorClass = int16_t(code);
  return code;
}
