// Short-edge removal: arcs smaller than the plane line become lines, regions
// with too short an outline are emptied, and every edge not longer than the
// minimum line length is removed by moving the vertex after it to where the
// neighbouring edges meet. Also the vertex deletion every clean-up uses.
//
// NOTES ON THE DESIGN
//
// (1) Every treatment deletes one vertex (or ends the removal), so the scan
//     ends. After a deletion the marks of the region are computed again and
//     the scan goes on at the same index.
// (2) Deletion never leaves a region without its outline: an emptied
//     outline removes the region. An emptied set stays the caller's with
//     count 0, so no caller holds a released set.
// (3) Where the arc-line repair finds no crossing it deletes vertex n, so
//     edge k runs on to N2. An arc k (a grow-back joint between a
//     clearance's arc and a straight side that runs clear of its circle)
//     kept its kind and centre and ended off its circle: the inside test
//     read the outline as open there, a cut of the region gave pieces
//     overlapping each other, or the region was dropped as undrawable. So
//     edge k becomes the chord K-N2, which lies within the short edge's
//     length of the path K-N-N2 it replaces, as every repair's move does.
#include <cmath>
#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/intersect.h"
#include "core/void/cleanup.h"
#include "core/void/heiro.h"

namespace {

constexpr double kExtendUnits = 150000000;

int32_t Prev(const Heiro* h, int32_t i) { return i > 0 ? i - 1 : h->count - 1; }

int32_t EdgeLength(const Heiro* h, int32_t k) {
  const HeiroVertex& v = (*h)[k];
  const HeiroVertex& w = (*h)[HeiroNext(h, k)];
  if (HeiroIsArc(v.kind))
    return GetArcDistance2(v.x, v.y, w.x, w.y, v.kind == kHeiroArcCw ? 1 : 0, v.cx, v.cy, v.radius);
  return Distance_Pnt_to_Pnt(v.x, v.y, w.x, w.y);
}

// The segment from a to b lengthened by kExtendUnits beyond both ends.
void Extend(FmtXY a, FmtXY b, FmtXY out[2]) {
  double t = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
  int32_t dx = dtol(kExtendUnits * std::cos(t)), dy = dtol(kExtendUnits * std::sin(t));
  out[0] = FmtXY{a.x - dx, a.y - dy};
  out[1] = FmtXY{b.x + dx, b.y + dy};
}

FmtXY Nearer(FmtXY k, FmtXY a, FmtXY b) { return NearestPoint(k.x, k.y, a.x, a.y, b.x, b.y, nullptr); }

FmtXY Pt(const HeiroVertex& v) { return FmtXY{v.x, v.y}; }

void MoveTo(HeiroVertex& v, FmtXY p) {
  v.x = p.x;
  v.y = p.y;
}

// Where a crossing count of the kernel moves N: the first point, the one
// nearer K, or nowhere (false).
bool Crossing(int n, const FmtXY out[2], FmtXY k, FmtXY* at) {
  if (n == -1 || n == 1) {
    *at = out[0];
    return true;
  }
  if (n == 2) {
    *at = Nearer(k, out[0], out[1]);
    return true;
  }
  return false;
}

}  // namespace

int32_t HeiroMarkShortEdges(DDMContext*, Heiro* h, int32_t minLineLength) {
  if (!h) return 0;
  int32_t marks = 0;
  for (int32_t k = 0; k < h->count; ++k) {
    HeiroVertex& v = (*h)[k];
    v.spare = EdgeLength(h, k);
    v.mark = v.spare <= minLineLength ? 1 : 0;
    marks += v.mark;
  }
  return marks;
}

int32_t NuriMarkShortEdges(DDMContext* ctx, Nuri* r, int32_t minLineLength) {
  if (!r) return 0;
  int32_t marks = 0;
  for (int32_t j = 0; j < r->count; ++j) marks += HeiroMarkShortEdges(ctx, (*r)[j], minLineLength);
  return marks;
}

int HeiroDeleteVertex(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  HeiroVertex* v = h->Vertices();
  std::memmove(&v[k], &v[k + 1], size_t(h->count - 1 - k) * sizeof(HeiroVertex));
  if (--h->count > 0) return kDeletedVertex;
  if (!r) {
    HeiroFree(h);
    return kDeletedContour;
  }
  if (ci != 0) {
    HeiroFree(h);
    Heiro** c = r->Contours();
    std::memmove(&c[ci], &c[ci + 1], size_t(r->count - 1 - ci) * sizeof(Heiro*));
    --r->count;
    return kDeletedContour;
  }
  // Without its outline the holes have nothing to be holes of.
  NuriFree(r);
  if (!s) return kDeletedRegion;
  Nuri** rs = s->Regions();
  std::memmove(&rs[ri], &rs[ri + 1], size_t(s->count - 1 - ri) * sizeof(Nuri*));
  return --s->count > 0 ? kDeletedRegion : kEmptiedSet;
}

int HeiroShortEdgeClass(const Heiro* h, int32_t k) {
  int32_t c = h->count;
  if (c == 0) return 0;
  bool arcK = HeiroIsArc((*h)[k].kind);
  if (c == 1) return arcK ? 1 : 0;
  bool arcP = HeiroIsArc((*h)[Prev(h, k)].kind);
  if (c == 2) return arcP ? 3 : arcK ? 2 : 0;
  bool arcN = HeiroIsArc((*h)[HeiroNext(h, k)].kind);
  return 4 + (arcP ? 2 : 0) + (arcN ? 1 : 0);
}

int HeiroShortEdgeLineLine(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  int32_t n = HeiroNext(h, k);
  FmtXY P = Pt((*h)[Prev(h, k)]), K = Pt((*h)[k]), N = Pt((*h)[n]), N2 = Pt((*h)[HeiroNext(h, n)]);
  FmtXY ext[2], x;
  Extend(P, K, ext);
  int res = LineLineCross(ext[0].x, ext[0].y, ext[1].x, ext[1].y, N.x, N.y, N2.x, N2.y, &x);
  if (res == 1) {
    MoveTo((*h)[n], Nearer(K, x, N2));
  } else if (res != -1) {
    Extend(N, N2, ext);
    res = LineLineCross(ext[0].x, ext[0].y, ext[1].x, ext[1].y, P.x, P.y, K.x, K.y, &x);
    if (res == 1)
      MoveTo((*h)[n], Nearer(K, x, ext[1]));
    else if (res != -1)
      MoveTo((*h)[n], FmtXY{dtol((double(K.x) + N.x) / 2.0), dtol((double(K.y) + N.y) / 2.0)});
  }
  return HeiroDeleteVertex(h, k, r, ci, s, ri);
}

int HeiroShortEdgeLineArc(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  int32_t n = HeiroNext(h, k);
  FmtXY P = Pt((*h)[Prev(h, k)]), K = Pt((*h)[k]);
  const HeiroVertex& N = (*h)[n];
  FmtXY out[2], at;
  int res = LineArcCross(P.x, P.y, K.x, K.y, N.x, N.y, N.x, N.y, N.cx, N.cy, N.radius, out);
  if (Crossing(res, out, K, &at)) MoveTo((*h)[n], at);
  return HeiroDeleteVertex(h, k, r, ci, s, ri);
}

int HeiroShortEdgeArcLine(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  int32_t n = HeiroNext(h, k);
  const HeiroVertex& P = (*h)[Prev(h, k)];
  FmtXY K = Pt((*h)[k]), N = Pt((*h)[n]), N2 = Pt((*h)[HeiroNext(h, n)]);
  FmtXY out[2], at;
  int res = LineArcCross(N.x, N.y, N2.x, N2.y, P.x, P.y, P.x, P.y, P.cx, P.cy, P.radius, out);
  if (!Crossing(res, out, K, &at)) {
    // Edge k then runs on to N2, which lies off the circle of an arc k
    // (note 3): it becomes the chord.
    (*h)[k].kind = kHeiroLine;
    return HeiroDeleteVertex(h, n, r, ci, s, ri);
  }
  MoveTo((*h)[n], at);
  return HeiroDeleteVertex(h, k, r, ci, s, ri);
}

int HeiroShortEdgeArcArc(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  int32_t n = HeiroNext(h, k);
  const HeiroVertex& P = (*h)[Prev(h, k)];
  const HeiroVertex& Nv = (*h)[n];
  FmtXY K = Pt((*h)[k]), N = Pt(Nv), N2 = Pt((*h)[HeiroNext(h, n)]);
  FmtXY ns = Nv.kind == kHeiroArcCcw ? N : N2, ne = Nv.kind == kHeiroArcCcw ? N2 : N;
  FmtXY out[2], at;
  int res = ArcArcCrossPointCalcEx(P.x, P.y, P.x, P.y, P.cx, P.cy, P.radius, ns.x, ns.y, ne.x, ne.y, Nv.cx, Nv.cy,
                                   Nv.radius, out);
  if (res < -1 || res == 0 || res > 2) {
    if (P.kind == kHeiroArcCcw)
      res = ArcArcCrossPointCalcEx(P.x, P.y, K.x, K.y, P.cx, P.cy, P.radius, N.x, N.y, N2.x, N2.y, Nv.cx, Nv.cy,
                                   Nv.radius, out);
    else
      res = ArcArcCrossPointCalcEx(K.x, K.y, P.x, P.y, P.cx, P.cy, P.radius, N.x, N.y, N.x, N.y, Nv.cx, Nv.cy,
                                   Nv.radius, out);
    if (res == 0 || res < -1 || res > 2) return kRepairGaveUp;
  }
  if (res != -1 && Crossing(res, out, K, &at)) MoveTo((*h)[n], at);
  return HeiroDeleteVertex(h, k, r, ci, s, ri);
}

namespace {

// The treatment of a marked vertex by its class; -1 when it is left.
int Treat(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri) {
  switch (HeiroShortEdgeClass(h, k)) {
    case 1:
    case 2:
    case 3:
      return HeiroDeleteVertex(h, k, r, ci, s, ri);
    case 4:
      return HeiroShortEdgeLineLine(h, k, r, ci, s, ri);
    case 5:
      return HeiroShortEdgeLineArc(h, k, r, ci, s, ri);
    case 6:
      return HeiroShortEdgeArcLine(h, k, r, ci, s, ri);
    case 7:
      return HeiroShortEdgeArcArc(h, k, r, ci, s, ri);
    default:
      return -1;
  }
}

// The short-edge loop over one region; the result of the last treatment that
// ended a contour's scan above 1, else 0.
int RemoveInRegion(DDMContext* ctx, Nuri* r, Nuris* s, int32_t ri, int32_t minLineLength) {
  if (NuriMarkShortEdges(ctx, r, minLineLength) == 0) return 0;
  for (int32_t j = 0; j < r->count;) {
    Heiro* h = (*r)[j];
    int res = -1;
    for (int32_t k = 0; k < h->count;) {
      if (!(*h)[k].mark) {
        ++k;
        continue;
      }
      res = Treat(h, k, r, j, s, ri);
      if (res < 0) {
        ++k;
      } else if (res == kDeletedVertex) {
        NuriMarkShortEdges(ctx, r, minLineLength);
      } else {
        break;
      }
    }
    if (res > kDeletedContour) return res;
    if (res != kDeletedContour) ++j;
  }
  return 0;
}

}  // namespace

int NuriShortEdgeRemove(plat::Hwnd, DDMContext* ctx, Nuri* r, int32_t, int32_t minLineLength) {
  RemoveInRegion(ctx, r, nullptr, 0, minLineLength);
  return 0;
}

int NurisShortEdgeRemove(plat::Hwnd, DDMContext* ctx, Nuris* s, int32_t lineWidth, int32_t minLineLength,
                         double minOutlineMm) {
  int32_t smallest = lineWidth / 2 / 2;
  for (int32_t i = 0; i < s->count; ++i) {
    Nuri* r = (*s)[i];
    for (int32_t j = 0; j < r->count; ++j)
      for (int32_t k = 0; k < (*r)[j]->count; ++k) {
        HeiroVertex& v = (*(*r)[j])[k];
        if (HeiroIsArc(v.kind) && v.radius < smallest) v.kind = kHeiroLine;
      }
    if (r->count == 0) continue;
    Heiro* outline = (*r)[0];
    double perimeter = 0;
    for (int32_t k = 0; k < outline->count; ++k) perimeter += ((*outline)[k].spare = EdgeLength(outline, k));
    if (perimeter / kUnitsPerMm <= minOutlineMm) {
      for (int32_t j = r->count - 1; j >= 0; --j) HeiroFree((*r)[j]);
      r->count = 0;
    }
  }
  for (int32_t i = 0; i < s->count;) {
    int res = RemoveInRegion(ctx, (*s)[i], s, i, minLineLength);
    if (res > kDeletedRegion) return 0;
    if (res != kDeletedRegion) ++i;
  }
  return 0;
}
