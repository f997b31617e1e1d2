// Stroke hit tests of plane contours (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The box pre-tests grow the side's box by the stroke's half width as
//     well as the tolerance, so a click anywhere on the drawn width passes
//     them. A point box of no width (tx = ty = 0) still never meets
//     anything.
// (2) A corner is reported with the side that ends there when that side is
//     tested first: the walk takes the sides in contour order.
#include "core/db/planes/plane_hit.h"

#include <algorithm>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/store/design_session.h"
#include "core/tables/plane_line_table.h"

namespace {

// Finds which side or arc of a plane's contours a point touches. The page-level test rejects
// points outside the page's area, then walks the heads and hands each contour to the figure-level
// test, which pairs up its records and calls the line or arc test. Those two move the records to
// absolute coordinates, reject by box, and then measure distance against the tolerance plus half
// the stroke width. Nothing is kept between calls, and the page is only read.
int32_t HalfWidth(DDMContext* ctx, int32_t lineNo) { return TPL_GetLineWidth(ctx, TPL_Of(ctx), lineNo) / 2; }

FmtXY Abs(FmtXY origin, const PzbRec* r) { return PointOffset(r->pt.x, r->pt.y, origin.x, origin.y); }

LtrbRect PointBox(FmtXY p, int32_t tx, int32_t ty) { return LtrbRect{p.x - tx, p.y + ty, p.x + tx, p.y - ty}; }

bool Near(FmtXY p, FmtXY q, int32_t t) { return Distance_Pnt_to_Pnt(p.x, p.y, q.x, q.y) <= t; }

}  // namespace

int pZB_Point_AreaCheck(int32_t w, const MinMaxRect* box, FmtXY p) {
  // Held in 64 bits so that growing a box near the int32_t limits cannot overflow.
  int64_t h = w / 2;
  return p.x >= box->minx - h && p.x <= box->maxx + h && p.y >= box->miny - h && p.y <= box->maxy + h ? 1 : 0;
}

int pZB_PointOnLine_Check(const int32_t* t, FmtXY point, FmtXY a, FmtXY b) {
  return pDL_PointOnLine_Check(t, point, a, b);
}

int pZB_PointOnArc_Check(const int32_t* t, FmtXY point, FmtXY s, FmtXY e, FmtXY c, int32_t r) {
  int32_t tol = t ? *t : 0;
  MinMaxRect circle{c.x - r, c.y - r, c.x + r, c.y + r};
  // Doubled because the area check halves its width again.
  if (!pZB_Point_AreaCheck(2 * tol, &circle, point)) return 0;
  double ds = AngleDirection(c.x, c.y, s.x, s.y), de = AngleDirection(c.x, c.y, e.x, e.y);
  double dp = AngleDirection(c.x, c.y, point.x, point.y);
  // Unwraps the angles across 0 degrees: an arc from 350 to 10 becomes 350 to 370, and a point at
  // 5 is compared as 365.
  if (ds > de) de += 360;
  if (ds > dp) dp += 360;
  // Equal directions mean a full circle, where the angle is not tested and only the distance
  // counts.
  if (ds != de && (dp < ds || dp > de)) return 0;
  int64_t d = Distance_Pnt_to_Pnt(c.x, c.y, point.x, point.y);
  return d >= int64_t{r} - tol && d <= int64_t{r} + tol ? 1 : 0;
}

int pZB_PointOnLine(DDMContext* ctx, FmtXY origin, const PzbRec* ra, const PzbRec* rb, FmtXY point, int32_t tx,
                    int32_t ty) {
  FmtXY a = Abs(origin, ra), b = Abs(origin, rb);
  const int32_t h = HalfWidth(ctx, ra->pt.lineNo);
  const int32_t gx = tx + h, gy = ty + h;
  LtrbRect side{std::min(a.x, b.x) - gx, std::max(a.y, b.y) + gy, std::max(a.x, b.x) + gx, std::min(a.y, b.y) - gy};
  if (IsSeparateRect(PointBox(point, tx, ty), side)) return 0;
  // From here the reach is one radius around the centre line: a tx of 10 and a width of 6 give 13.
  // The ends are tried before the side, since a point near an end is near the side too.
  tx += h;
  if (Near(point, a, tx)) return 1;
  if (Near(point, b, tx)) return 2;
  return pZB_PointOnLine_Check(&tx, point, a, b) ? 3 : 0;
}

int pZB_PointOnArc(DDMContext* ctx, FmtXY origin, const PzbRec* rs, const PzbRec* rc, const PzbRec* re, FmtXY point,
                   int32_t tx, int32_t ty) {
  FmtXY s = Abs(origin, rs), e = Abs(origin, re), c = Abs(origin, rc);
  int32_t r = rc->pt.length;
  const int32_t h = HalfWidth(ctx, rs->pt.lineNo);
  const int32_t g = ty + h;
  LtrbRect circle{c.x - r - g, c.y + r + g, c.x + r + g, c.y - r - g};
  if (IsSeparateRect(PointBox(point, tx, ty), circle)) return 0;
  tx += h;
  if (Near(point, s, tx)) return 1;
  if (Near(point, e, tx)) return 2;
  // The arc check expects counterclockwise order. Exchanging the ends only after the two tests
  // above keeps 1 and 2 tied to the contour's own start and end.
  if (rc->pt.kind == kPzbArcCw) std::swap(s, e);
  return pZB_PointOnArc_Check(&tx, point, s, e, c, r) ? 3 : 0;
}

int32_t pZB_PointOnFugure(DDMContext* ctx, int32_t headIndex, const DataPH* page, FmtXY point, int32_t tx, int32_t ty) {
  int32_t cnt = planes::RecordCount(page);
  if (headIndex < 0 || headIndex >= cnt) return -1;
  const PzbRec* h = planes::Records(page) + headIndex;
  int32_t n = h->head.n;
  // The contour's last record, headIndex + n, must lie inside the page: with 6 records and a head
  // at 0, n may be at most 5.
  if (!PzbIsHead(h->head.kind) || n <= 0 || n > cnt - headIndex - 1) return -1;
  FmtXY origin{h->head.ox, h->head.oy};
  // k is the record and i counts the steps used up. Record 1 closes the contour, so with n = 5
  // four lines run 2-3, 3-4, 4-5 and 5-1; an arc uses two steps, for its point and its centre.
  for (int32_t i = 1, k = 2; i <= n - 1;) {
    int32_t next = planes::Successor(k, n);
    if (PzbIsCentre(h[next].pt.kind)) {
      if (pZB_PointOnArc(ctx, origin, &h[k], &h[next], &h[planes::Successor(next, n)], point, tx, ty) > 0)
        return headIndex + next;
      i += 2;
      k += 2;
    } else {
      if (pZB_PointOnLine(ctx, origin, &h[k], &h[next], point, tx, ty) > 0) return headIndex + k;
      ++i;
      ++k;
    }
  }
  return -1;
}

int32_t pZB_PointOnPlane(DDMContext* ctx, const DataPH* page, FmtXY point, int32_t tx, int32_t ty, int32_t* record) {
  if (planes::RecordCount(page) < 1) return -1;
  const int32_t width = TPL_GetLineWidth(ctx, TPL_Of(ctx), planes::Records(page)[0].head.lineNo);
  return pZB_PointOnPlaneOfWidth(ctx, page, point, tx, ty, record, width);
}

int32_t pZB_PointOnPlaneOfWidth(DDMContext* ctx, const DataPH* page, FmtXY point, int32_t tx, int32_t ty,
                                int32_t* record, int32_t lineWidth) {
  int32_t cnt = planes::RecordCount(page);
  if (cnt < 1) return -1;
  const PzbRec* r = planes::Records(page);
  MinMaxRect area{page->area[0], page->area[1], page->area[2], page->area[3]};
  // The check halves this sum: a width of 6 and a tx of 10 let points up to 13 units outside the
  // area through.
  if (!pZB_Point_AreaCheck(lineWidth + 2 * tx, &area, point)) return -1;
  for (int32_t i = 0; i < cnt;) {
    int32_t n = r[i].head.n;
    if (!PzbIsHead(r[i].head.kind) || n < 1) {
      ++i;
      continue;
    }
    // Without a usable n the next head cannot be located, so the walk ends.
    if (n > cnt - i - 1) return -1;
    int32_t hit = pZB_PointOnFugure(ctx, i, page, point, tx, ty);
    if (hit >= 0) {
      if (record) *record = hit;
      return i;
    }
    i += n + 1;
  }
  return -1;
}

// The forms over the session's design.
int pZB_PointOnLine(FmtXY origin, const PzbRec* a, const PzbRec* b, FmtXY point, int32_t tx, int32_t ty) {
  return pZB_PointOnLine(DDM_SessionContext(), origin, a, b, point, tx, ty);
}
int pZB_PointOnArc(FmtXY origin, const PzbRec* s, const PzbRec* c, const PzbRec* e, FmtXY point, int32_t tx,
                   int32_t ty) {
  return pZB_PointOnArc(DDM_SessionContext(), origin, s, c, e, point, tx, ty);
}
int32_t pZB_PointOnFugure(int32_t headIndex, const DataPH* page, FmtXY point, int32_t tx, int32_t ty) {
  return pZB_PointOnFugure(DDM_SessionContext(), headIndex, page, point, tx, ty);
}
int32_t pZB_PointOnPlane(const DataPH* page, FmtXY point, int32_t tx, int32_t ty, int32_t* record) {
  return pZB_PointOnPlane(DDM_SessionContext(), page, point, tx, ty, record);
}
int32_t pZB_PointOnPlaneOfWidth(const DataPH* page, FmtXY point, int32_t tx, int32_t ty, int32_t* record,
                                int32_t lineWidth) {
  // The session's table still gives each side's stroke width; lineWidth only widens the area test.
  return pZB_PointOnPlaneOfWidth(DDM_SessionContext(), page, point, tx, ty, record, lineWidth);
}
