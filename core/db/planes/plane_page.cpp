// The plane module's own operations on a plane page: allocation, counts,
// side lengths, extents and the regular (counterclockwise) form.
//
// NOTES ON THE DESIGN
//
// (1) Record i of a contour (1..N) is head[i]; the successor of record N is
//     record 1, the closing record, which repeats the start point (record 2).
// (2) Page walks read pages that came from design files: the count is bounded
//     by the page's size and a contour whose N runs past the count ends the
//     walk, so no record outside the page is ever read or written.
// (3) The turn of a contour is measured on chords of about 10 degrees per arc,
//     with the kernel's value of pi, so stored planes keep the turn they were
//     given; an area of exactly 0 counts as counterclockwise.
#include "core/db/planes/plane_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"

namespace {

constexpr MinMaxRect kEmptyRect{0x7fffffff, 0x7fffffff, static_cast<int32_t>(0x80000000),
                                static_cast<int32_t>(0x80000000)};
// Where a placed-part page keeps its placement word and point.
constexpr size_t kPlaceWordAt = 168;
constexpr size_t kPlaceXAt = 172;
constexpr size_t kPlaceYAt = 176;

using planes::EachContour;
using planes::Records;
using planes::RecordCount;
using planes::Rel;
using planes::Successor;

void Widen(MinMaxRect* rect, FmtXY min, FmtXY max) {
  rect->minx = std::min(rect->minx, min.x);
  rect->miny = std::min(rect->miny, min.y);
  rect->maxx = std::max(rect->maxx, max.x);
  rect->maxy = std::max(rect->maxy, max.y);
}

// The term of the chord P->Q in the turn sum.
double Term(FmtXY p, FmtXY q) { return ((p.y + 1.5e8) + (q.y + 1.5e8)) * (double(p.x) - q.x) / 2; }

// Adds the chords that replace the arc about centre c from p to end.
FmtXY ArcChords(double* sum, FmtXY p, FmtXY c, int32_t r, FmtXY end, uint16_t kind) {
  double a = std::atan2(double(p.y) - c.y, double(p.x) - c.x);
  double b = std::atan2(double(end.y) - c.y, double(end.x) - c.x);
  if (a < 0) a += kGeoTwoPi;
  if (b < 0) b += kGeoTwoPi;
  if (kind == kPzbArcCw && b > a) b -= kGeoTwoPi;
  if (kind == kPzbArcCcw && b < a) b += kGeoTwoPi;
  int n = static_cast<int>((std::fabs(b - a) * 180 / kGeoPi + 5) / 10);
  for (int j = 1; j < n; ++j) {
    double t = a + j * (b - a) / n;
    FmtXY q{dtol(c.x + r * std::cos(t)), dtol(c.y + r * std::sin(t))};
    *sum += Term(p, q);
    p = q;
  }
  return p;
}

}  // namespace

DataPH* PZB_AllocNewDataArea(int16_t level, int32_t net, int32_t outlineN, int32_t islandCount,
                             const int32_t* islandN) {
  return PZB_AppendPlanePage(level, net, outlineN, islandCount, islandN);
}

int32_t PZB_GetPntSuu(const DataPH* page) {
  const PzbRec* r = Records(page);
  int32_t cnt = RecordCount(page), points = 0;
  for (int32_t i = 0; i < cnt; ++i)
    if (!PzbIsHead(r[i].head.kind)) ++points;
  return points;
}

int32_t PZB_GetSideNum(const DataPH* page) {
  int32_t sides = 0;
  EachContour(Records(page), RecordCount(page), [&](PzbRec* h, int32_t) {
    ++sides;
    for (int32_t k = 3; k <= h->head.n; ++k)
      if (PzbIsPoint(h[k].pt.kind)) ++sides;
  });
  return sides;
}

MinMaxRect* PZB_ReCalcArea(MinMaxRect* rect, const DataPH* page) {
  *rect = kEmptyRect;
  EachContour(Records(page), RecordCount(page), [&](PzbRec* h, int32_t) {
    int32_t n = h->head.n, ox = h->head.ox, oy = h->head.oy;
    for (int32_t k = 2; k <= n; ++k) {
      const PzbPoint& p = h[k].pt;
      if (PzbIsCentre(p.kind)) {
        FmtXY before = Rel(h[k - 1]), after = Rel(h[Successor(k, n)]);
        if (p.kind == kPzbArcCw) std::swap(before, after);
        FmtXY min, max;
        Arc_MinMaxPointGet(before.x, before.y, after.x, after.y, p.x, p.y, p.length, &min, &max);
        Widen(rect, PointOffset(min.x, min.y, ox, oy), PointOffset(max.x, max.y, ox, oy));
      } else {
        FmtXY at = PointOffset(p.x, p.y, ox, oy);
        Widen(rect, at, at);
      }
    }
  });
  return rect;
}

int PZB_ReCalcSideLength(PzbRec* head) {
  int32_t n = head->head.n;
  for (int32_t k = 1; k <= n; ++k) {
    PzbPoint& p = head[k].pt;
    if (!PzbIsPoint(p.kind)) continue;
    const PzbPoint& q = head[Successor(k, n)].pt;
    p.length = Distance_Pnt_to_Pnt(p.x, p.y, q.x, q.y);
  }
  return 1;
}

int PZB_IsClockwiseOf(const PzbRec* head) {
  int32_t n = head->head.n;
  if (n == 3) return head[3].pt.kind == kPzbArcCw ? 1 : 0;  // closing point, start point, centre
  double sum = 0;
  FmtXY prev{0, 0}, first{0, 0};
  for (int32_t k = 2; k <= n; ++k) {
    const PzbPoint& p = head[k].pt;
    if (p.kind == kPzbStartPoint) {
      prev = first = Rel(head[k]);
    } else if (p.kind == kPzbPoint) {
      sum += Term(prev, Rel(head[k]));
      prev = Rel(head[k]);
    } else if (PzbIsCentre(p.kind)) {
      prev = ArcChords(&sum, prev, Rel(head[k]), p.length, Rel(head[Successor(k, n)]), p.kind);
    }
  }
  sum += Term(prev, first);
  return sum < 0 ? 1 : 0;
}

int PZB_IsClockwise(PzbRec* head) {
  if (head->head.n == 3) {
    if (head[3].pt.kind == kPzbArcCw) head[3].pt.kind = kPzbArcCcw;
    return 0;
  }
  return PZB_IsClockwiseOf(head);
}

int PZB_ReverseContour(PzbRec* head) {
  int32_t n = head->head.n;
  for (int32_t lo = 3, hi = n; lo < hi; ++lo, --hi) std::swap(head[lo], head[hi]);
  for (int32_t k = 3; k <= n; ++k) {
    uint16_t& kind = head[k].pt.kind;
    if (kind == kPzbArcCw)
      kind = kPzbArcCcw;
    else if (kind == kPzbArcCcw)
      kind = kPzbArcCw;
  }
  return PZB_ReCalcSideLength(head);
}

int PZB_TurnRegular(DataPH* page) {
  EachContour(Records(page), RecordCount(page), [](PzbRec* h, int32_t) {
    if (PZB_IsClockwise(h)) PZB_ReverseContour(h);
  });
  return 1;
}

MinMaxRect* PZB_GetMinMaxPoint_Placed(MinMaxRect* rect, DDMContext*, const void* placement, const PzbRec* pageData) {
  *rect = kEmptyRect;
  PlaceFlags word = placement ? RecGet<uint32_t>(placement, kPlaceWordAt) : 0;
  FmtXY pos = placement ? FmtXY{RecGet<int32_t>(placement, kPlaceXAt), RecGet<int32_t>(placement, kPlaceYAt)}
                        : FmtXY{0, 0};
  const DataPH* h = DAM_GetPageHeader(pageData);
  int32_t cnt = RecordCount(h);
  FmtXY origin{0, 0}, first{0, 0}, prev{0, 0}, centre{0, 0};
  int32_t radius = 0;
  uint16_t lastKind = 0;
  // The piece from prev to q, by the kind of the record before q.
  auto piece = [&](FmtXY q) {
    FmtXY min, max;
    if (lastKind == kPzbArcCw)
      Arc_MinMaxPointGet(q.x, q.y, prev.x, prev.y, centre.x, centre.y, radius, &min, &max);
    else if (lastKind == kPzbArcCcw)
      Arc_MinMaxPointGet(prev.x, prev.y, q.x, q.y, centre.x, centre.y, radius, &min, &max);
    else
      Lin_MinMaxPointGet(prev.x, prev.y, q.x, q.y, &min, &max);
    Widen(rect, min, max);
  };
  bool started = false;
  for (int32_t i = 0; i < cnt; ++i) {
    const PzbRec& r = pageData[i];
    if (r.head.kind == kPzbIslandHead) break;
    if (r.head.kind == kPzbOutlineHead) {
      origin = FmtXY{r.head.ox, r.head.oy};
      ++i;  // record 1 repeats the start point
      continue;
    }
    FmtXY m = MrrAndRotAtGenten(origin.x + r.pt.x, origin.y + r.pt.y, word);
    FmtXY q = PointOffset(m.x, m.y, pos.x, pos.y);
    if (r.pt.kind == kPzbStartPoint) {
      first = prev = q;
      started = true;
    } else if (PzbIsCentre(r.pt.kind)) {
      centre = q;
      radius = r.pt.length;
    } else if (r.pt.kind == kPzbPoint) {
      piece(q);
      prev = q;
    }
    lastKind = r.pt.kind;
  }
  if (started) piece(first);
  return rect;
}
