// Island touch repair: an island that meets itself in a point is opened there
// by a short chord across a small circle around the point. Also the
// simplicity check of contours, which nothing in the engine calls.
//
// NOTES ON THE DESIGN
//
// (1) Only arc edges can be opened: a touch where one of the four edges is a
//     line makes the region fail.
// (2) Arcs are handed to the circle crossing counterclockwise from start to
//     end, a clockwise edge reversed, as everywhere else in the engine.
// (3) The new contour is installed only when every touch of the island was
//     opened; every other way out releases it.
#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/void/cleanup.h"
#include "core/void/edge_cross.h"

namespace {

int32_t Prev(const Heiro* h, int32_t i) { return i > 0 ? i - 1 : h->count - 1; }

// Crossings of the circle of radius r about t with the edge leaving vertex e
// of h, the edge given counterclockwise.
int CircleEdgeCrossing(const Heiro* h, int32_t e, FmtXY t, int32_t r, FmtXY out[2]) {
  const HeiroVertex& v = (*h)[e];
  const HeiroVertex& w = (*h)[HeiroNext(h, e)];
  bool ccw = v.kind == kHeiroArcCcw;
  FmtXY s = ccw ? FmtXY{v.x, v.y} : FmtXY{w.x, w.y};
  FmtXY end = ccw ? FmtXY{w.x, w.y} : FmtXY{v.x, v.y};
  return ArcArcCrossPointCalcEx(t.x + r, t.y, t.x + r, t.y, t.x, t.y, r, s.x, s.y, end.x, end.y, v.cx, v.cy, v.radius,
                                out);
}

// Of two crossings, the one with the larger (pickLarger) or smaller angle
// about the centre, angles above the reference's taken one turn back.
FmtXY PickByAngle(const HeiroVertex& arc, FmtXY ref, const FmtXY out[2], bool pickLarger) {
  double r = GetAngleRad(arc.cx, arc.cy, ref.x, ref.y);
  double a[2];
  for (int i = 0; i < 2; ++i) {
    a[i] = GetAngleRad(arc.cx, arc.cy, out[i].x, out[i].y);
    if (a[i] > r) a[i] -= kGeoTwoPi;
  }
  bool first = pickLarger ? a[0] >= a[1] : a[0] <= a[1];
  return first ? out[0] : out[1];
}

bool IsLine(int32_t kind) { return kind == kHeiroLine; }

// Finds the touches of island ci; false when one cannot be opened. Vertices
// that merely repeat their successor are deleted on the way (*gone when the
// island went with them).
bool MarkTouches(Nuri* r, int32_t ci, int* touches, bool* gone) {
  Heiro* h = (*r)[ci];
  bool ok = true;
  for (int32_t k = 0; k < h->count; ++k) (*h)[k].mark = 0;
  for (int32_t f = 0; f < h->count - 1; ++f) {
    for (int32_t g = f + 1; g < h->count;) {
      if ((*h)[g].x != (*h)[f].x || (*h)[g].y != (*h)[f].y) {
        ++g;
        continue;
      }
      if ((*h)[f].spare == 0) {
        if (HeiroDeleteVertex(h, f, r, ci, nullptr, 0) != kDeletedVertex) {
          *gone = true;
          return ok;
        }
        continue;
      }
      if (IsLine((*h)[Prev(h, f)].kind) || IsLine((*h)[f].kind) || IsLine((*h)[Prev(h, g)].kind) ||
          IsLine((*h)[g].kind))
        ok = false;
      (*h)[f].mark = (*h)[g].mark = 1;
      ++*touches;
      ++g;
    }
  }
  return ok;
}

Heiro* Drop(Heiro* h) {
  HeiroFree(h);
  return nullptr;
}

// The island rebuilt with every marked vertex opened, or null; *missed tells
// a circle that missed an arc (the region fails) from a gap too small (the
// island keeps its shape).
Heiro* Opened(const Heiro* h, int32_t radius, int32_t gapLimit, bool* missed) {
  *missed = true;
  Heiro* out = nullptr;
  for (int32_t k = 0; k < h->count; ++k) {
    const HeiroVertex& t = (*h)[k];
    if (!t.mark) {
      if (!(out = HeiroAppend(out, MakeHeiroVertex(t.x, t.y, t.kind, t.cx, t.cy, t.radius)))) return nullptr;
      continue;
    }
    FmtXY at{t.x, t.y}, xs[2];
    const HeiroVertex& a = (*h)[Prev(h, k)];
    int n = CircleEdgeCrossing(h, Prev(h, k), at, radius, xs);
    if (n < 1) return Drop(out);
    FmtXY A = n == 1 ? xs[0] : PickByAngle(a, a.kind == kHeiroArcCw ? FmtXY{a.x, a.y} : at, xs, true);
    if (!(out = HeiroAppend(out, MakeHeiroVertex(A.x, A.y, kHeiroLine, t.x, t.y, radius)))) return nullptr;
    const HeiroVertex& next = (*h)[HeiroNext(h, k)];
    n = CircleEdgeCrossing(h, k, at, radius, xs);
    if (n < 1) return Drop(out);
    FmtXY B = n == 1 ? xs[0] : PickByAngle(t, t.kind == kHeiroArcCw ? at : FmtXY{next.x, next.y}, xs, false);
    if (!(out = HeiroAppend(out, MakeHeiroVertex(B.x, B.y, t.kind, t.cx, t.cy, t.radius)))) return nullptr;
    if (Distance_Pnt_to_Pnt(A.x, A.y, B.x, B.y) <= gapLimit) {
      *missed = false;
      return Drop(out);
    }
  }
  return out;
}

}  // namespace

int NuriIslandTouchRepair(DDMContext*, Nuri* r, int32_t radius, int32_t gapLimit) {
  if (!r) return 1;
  int ok = 1;
  for (int32_t ci = 1; ci < r->count;) {
    int touches = 0;
    bool gone = false;
    ok = MarkTouches(r, ci, &touches, &gone) ? 1 : 0;
    if (gone) continue;
    if (!ok) return 0;
    if (touches) {
      Heiro* h = (*r)[ci];
      bool missed = false;
      Heiro* repaired = Opened(h, radius, gapLimit, &missed);
      if (!repaired) {
        if (missed) return 0;
        ok = 0;
        ++ci;
        continue;
      }
      repaired->role = kHeiroHole;
      HeiroFree(h);
      (*r)[ci] = repaired;
    }
    ok = 1;
    ++ci;
  }
  return ok;
}

int NurisIslandTouchRepair(plat::Hwnd, DDMContext* ctx, Nuris* s, int32_t lineWidth, int32_t gapLimit) {
  for (int32_t i = 0; i < s->count; ++i)
    if (!NuriIslandTouchRepair(ctx, (*s)[i], lineWidth / 2, gapLimit)) return 0;
  return 1;
}

int HeiroEdgeCrossCount(const Heiro* a, int32_t i, const Heiro* b, int32_t j) {
  int32_t ia = HeiroNext(a, i), jb = HeiroNext(b, j);
  int32_t ka = (*a)[i].kind, kb = (*b)[j].kind;
  bool lineA = ka == kHeiroLine, lineB = kb == kHeiroLine;
  bool arcA = ka == kHeiroArcCcw || ka == kHeiroArcCw, arcB = kb == kHeiroArcCcw || kb == kHeiroArcCw;
  if (!(lineA || arcA) || !(lineB || arcB)) return -1;
  FmtXY pts[kCrossPointsMax];
  if (lineA && lineB) return LineLineCrossPoints(pts, HeiroLineEdge(a, i, ia), HeiroLineEdge(b, j, jb));
  if (lineA) return LineArcCrossPoints(pts, HeiroLineEdge(a, i, ia), HeiroArcEdge(b, j, jb, 1), 0);
  if (lineB) return LineArcCrossPoints(pts, HeiroLineEdge(b, j, jb), HeiroArcEdge(a, i, ia, 1), 0);
  return ArcArcCrossPoints(pts, HeiroArcEdge(a, i, ia, 1), HeiroArcEdge(b, j, jb, 1), 0);
}

int HeiroIsSimple(const Heiro* h) {
  int32_t c = h->count;
  if (c == 0) return 1;
  if (c == 1) return IsLine((*h)[0].kind) ? 0 : 1;
  if (c == 2 && IsLine((*h)[0].kind) && IsLine((*h)[1].kind)) return 0;
  for (int32_t i = 0; i < c; ++i)
    for (int32_t j = i + 1; j < c; ++j) {
      bool neighbours = j == i + 1 || (i == 0 && j == c - 1);
      if (HeiroEdgeCrossCount(h, i, h, j) != (neighbours ? 1 : 0)) return 0;
    }
  return 1;
}

int NuriIsSimple(const Nuri* r) {
  for (int32_t i = 0; i < r->count; ++i)
    if (!HeiroIsSimple((*r)[i])) return 0;
  return 1;
}

int NurisIsSimple(const Nuris* s) {
  for (int32_t i = 0; i < s->count; ++i)
    if (!NuriIsSimple((*s)[i])) return 0;
  return 1;
}
