// A fill as check edges (see the header).
//
// The polygon form is written into the caller's buffer and never past its
// capacity; plane pages come from design files, so a contour whose record
// count runs past the page ends the conversion instead of being trusted.
#include "core/db/planes/plane_check_fill.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/check/pin_name_table.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/lines.h"
#include "core/base/geometry/rotation.h"
#include "core/base/grid/grid.h"
#include "core/base/res/string_table.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/store/design_session.h"
#include "core/nets/net_rule.h"
#include "core/tables/aperture_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"

namespace {

constexpr int32_t kShortArcLimit = 5000;  
// What differs between the two public conversions: partFill takes the nets from edge and header
// and keeps short arcs, while its absence takes only the edge's net and straightens them.
struct Mode {
  bool partFill;
  int quiet;
};

void Place(uint32_t mirror, int32_t rotation, int32_t ox, int32_t oy, int32_t* x, int32_t* y) {
  sym_mir_rot(mirror, rotation, ox, oy, x, y);
}

// Puts the end with the smaller x, then the smaller y, first. The flag is toggled, not set, so a
// second exchange cancels the first.
void OrderEnds(DRCLA* d) {
  if (d->x2 < d->x1 || (d->x2 == d->x1 && d->y2 < d->y1)) {
    std::swap(d->x1, d->x2);
    std::swap(d->y1, d->y2);
    d->flags ^= kDrclaFlagEndsExchanged;
  }
}

// The length of the arc edge, counterclockwise from its start to its end.
double ArcLength(const DRCLA& d) {
  // Reads dx, dy as the centre and length as the radius, so it holds only while d is still an arc.
  return GetArcDistance(d.length, GetAngle(d.dx, d.dy, d.x1, d.y1), GetAngle(d.dx, d.dy, d.x2, d.y2));
}

// Shows the arc's placed ends in millimetres, measured from the origin of the current grid group.
void ShowBadArc(plat::Hwnd owner, int16_t level, const DRCLA& d) {
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  const FmtXY o = GRD_GetGenten(grid, GRD_GetCurrentGridGroupNo(grid));
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(kIdsDrcBadFillArc), static_cast<int>(level),
                (d.x1 - o.x) / kUnitsPerMm, (d.y1 - o.y) / kUnitsPerMm, (d.x2 - o.x) / kUnitsPerMm,
                (d.y2 - o.y) / kUnitsPerMm);
  plat::MessageBox(owner, text, QNT_LoadString(kIdsDrcBadFillArcCaption), plat::MB_OK | plat::MB_ICONERROR);
}

// Common worker of both conversions. Each edge is copied, straightened or mirrored, placed, and
// then checked or ordered before it goes to out. The first bad arc ends the run with 0, leaving
// out filled only up to the edge before it. A last of -1 writes nothing and gives 1.
int ToCheckEdges(DDMContext* ctx, plat::Hwnd owner, const DrcPolyHead* head, DrcPolyEdge* edges, int32_t part,
                 int32_t last, int16_t level, int orderEnds, int32_t ox, int32_t oy, int32_t rotation,
                 uint32_t mirror, DRCLA* out, Mode mode, int32_t* bad) {
  int32_t width = 0;
  uint16_t shape = 0;
  // The test keeps edges[0] from being read when there are no edges. One aperture serves the whole
  // run, because the polygon conversion puts the same plane-line on each edge; without an
  // aperture, width and shape stay 0.
  if (last >= 0) {
    const TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Of(ctx), TPL_Get_AptNo(TPL_Of(ctx), edges[0].lineNo));
    if (ap) {
      width = TSZ_Get_OutWidthXY(ap).x;
      shape = TSZ_Get_ShpCode(ap);
    }
  }
  // A width of 12000 gives a limit of 3000, while 40000 gives 5000 instead of 10000. A width of 0
  // gives 0, so no arc counts as short.
  const int32_t shortArc = std::min(width / 4, kShortArcLimit);
  int32_t rule = 0;
  for (int32_t i = 0; i <= last; ++i) {
    DrcPolyEdge& e = edges[i];
    DRCLA d{};
    d.flags = static_cast<uint32_t>(e.flags);
    d.kind = (e.flags & kPolyEdgeArcBit) ? kDrclaArc : kDrclaLine;
    d.x1 = e.x1, d.y1 = e.y1, d.x2 = e.x2, d.y2 = e.y2;
    d.dx = e.dx, d.dy = e.dy;
    d.length = e.length;
    d.level = e.level;
    d.lineTable = e.lineNo;
    d.net = mode.partFill ? e.phNet : -1;
    d.pin = head->minusOne;
    d.part = orderEnds ? part : 0;
    d.logicalNet = mode.partFill ? head->logicalNet : e.net;
    d.width = width;
    d.aperture = shape;
    // The rule is looked up once, for the first edge, and reused for the rest; a net of -1 gets
    // rule 0 without a lookup.
    if (i == 0) rule = e.net == -1 ? 0 : sLN_NetData_Ret_DrcRuleNo(ctx, 0, e.net);
    d.rule = rule;
    const bool arc = d.kind == kDrclaArc;
    // With a limit of 3000, a quarter turn of radius 1000 is about 1571 long and becomes its chord
    // of about 1414. The caller's edge loses its arc bit too, so edges is changed as well as out.
    if (arc && !mode.partFill && ArcLength(d) < shortArc) {
      e.flags &= ~kPolyEdgeArcBit;
      d.flags &= ~kDrclaFlagArc;
      d.kind = kDrclaLine;
      OrderEnds(&d);
      // The field held the radius until now. Turning and mirroring keep distances, so the chord
      // can be measured before the ends are placed.
      d.length = Distance_Pnt_to_Pnt(d.x1, d.y1, d.x2, d.y2);
    } else if (arc && mode.partFill && (mirror & 0xFFFF)) {
      // Mirroring turns the arc clockwise: exchanging its ends keeps it
      // running counterclockwise from start to end.
      std::swap(d.x1, d.x2);
      std::swap(d.y1, d.y2);
      d.flags ^= kDrclaFlagEndsExchanged;
    }
    Place(mirror, rotation, ox, oy, &d.x1, &d.y1);
    Place(mirror, rotation, ox, oy, &d.x2, &d.y2);
    if (d.kind == kDrclaArc) {
      // Only an arc's dx, dy is a point that can be placed. For a straight edge it is a
      // difference, which is worked out anew below from the placed ends.
      Place(mirror, rotation, ox, oy, &d.dx, &d.dy);
      if (!DrcArcStructCheck(&d)) {
        if (bad) bad[0] = d.x1, bad[1] = d.y1, bad[2] = d.x2, bad[3] = d.y2;
        if (!mode.quiet) ShowBadArc(owner, level, d);
        return 0;
      }
    } else {
      // Placement can reverse the order: half a turn takes (0,0)-(10,0) to (0,0)-(-10,0), which is
      // exchanged to start at -10. Ordering therefore follows placement, and dx, dy follow
      // ordering, giving dx = 10.
      if (orderEnds) OrderEnds(&d);
      d.dx = d.x2 - d.x1;
      d.dy = d.y2 - d.y1;
    }
    out[i] = d;
  }
  return 1;
}

}  // namespace

// Resets the header, then walks the page contour by contour, appending each one's edges to the
// same buffer. head->last stays -1 until every contour has been converted.
int drcPlnConvertPZBtoQN(plat::Hwnd owner, const DataPH* fill, int16_t kind, int16_t level, DrcPolyHead* head,
                         DrcPolyEdge* edges, int32_t capacity, int32_t* outerLast, int keepDirection,
                         int32_t lineNo) {
  *head = DrcPolyHead{};
  // The caller's low nibble is replaced: kind 0x12 becomes 0x11 for a pad's fill and 0x18
  // otherwise.
  head->kind = static_cast<int16_t>((kind & ~0xF) | ((fill->status & kPlanePagePadFill) ? kPolyKindPad : kPolyKindFill));
  head->data = DAM_GetPageData(fill);
  head->level = level;
  head->lineNo = lineNo;
  head->phNet = -1;
  head->minusOne = head->minusOne2 = -1;
  head->logicalNet = -1;
  head->last = -1;
  const PzbRec* r = planes::Records(fill);
  const int32_t cnt = std::min(fill->cnt, planes::RecordCount(fill));
  if (cnt < 1 || !PzbIsHead(r[0].head.kind)) return 0;
  head->hatchAlongY = r[0].head.hatchAngle != 0 ? 1 : 0;
  // Both nets keep their -1 when the head names no pin or the table does not hold it.
  if (r[0].head.pinNo >= 0) {
    const int found = PinNameTBL_PinnoCheck(r[0].head.pinNo);
    if (found >= 0) {
      head->phNet = PinNameTBL_Netno(found);
      head->logicalNet = PinNameTBL_NetnoLogic(found);
    }
  }
  const int32_t net = fill->key[2].value;
  int32_t records = 0, count = 0;
  for (bool outer = true; records < cnt; outer = false) {
    const PzbRec* h = r + records;
    const int32_t n = h->head.n;
    // The contour needs n + 1 records: with 12 in the page and 6 used, n may be at most 5. The
    // order matters, since n is bounded by the page before it is added to count. At most n - 1
    // edges are written, so the capacity test asks for one place more than the contour can use.
    if (!PzbIsHead(h->head.kind) || n < 1 || n > cnt - records - 1 || count + n > capacity) return 0;
    // Moves records and count on to the next contour. Since n is at least 1, records grows by at
    // least 2 each time and the loop ends.
    drcSetOnePolygonToQN(owner, edges + count, outer ? 0 : 1, 1, level, head->phNet, net, h, &records, &count,
                         keepDirection, lineNo);
    if (outer) {
      *outerLast = count - 1;
    } else {
      ++head->holes;
    }
  }
  head->last = count - 1;
  return 1;
}

int drcPlnConvertPZBtodrcTantai(DDMContext* ctx, plat::Hwnd owner, const DrcPolyHead* head, DrcPolyEdge* edges,
                                int32_t part, int32_t last, int16_t level, int orderEnds, int32_t ox, int32_t oy,
                                int32_t rotation, uint32_t mirror, DRCLA* out) {
  return ToCheckEdges(ctx, owner, head, edges, part, last, level, orderEnds, ox, oy, rotation, mirror, out,
                      Mode{false, 0}, nullptr);
}

int drcPlnConvertPZBtodrc(DDMContext* ctx, plat::Hwnd owner, const DrcPolyHead* head, DrcPolyEdge* edges,
                          int32_t part, int32_t last, int16_t level, int orderEnds, int32_t ox, int32_t oy,
                          int32_t rotation, uint32_t mirror, DRCLA* out, int quiet, int32_t* badX1, int32_t* badY1,
                          int32_t* badX2, int32_t* badY2) {
  int32_t bad[4]{};
  const int r = ToCheckEdges(ctx, owner, head, edges, part, last, level, orderEnds, ox, oy, rotation, mirror, out,
                             Mode{true, quiet}, bad);
  // The outputs are written only after a bad arc, and each pointer may be null.
  if (!r) {
    if (badX1) *badX1 = bad[0];
    if (badY1) *badY1 = bad[1];
    if (badX2) *badX2 = bad[2];
    if (badY2) *badY2 = bad[3];
  }
  return r;
}
