// Plane outlines to polygon edges (see the header).
#include "core/db/planes/plane_check_edges.h"

#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/db/planes/plane_internal.h"

namespace {

constexpr double kHalfTurnSlack = 1e-9;

// Contour points are stored relative to the origin in the contour's head, so each one needs that
// offset to become absolute.
FmtXY At(const PzbRec& h, const PzbRec& r) { return PointOffset(r.pt.x, r.pt.y, h.head.ox, h.head.oy); }

}  // namespace

DrcPolyEdge* drcSetOnePolygonToQN(plat::Hwnd, DrcPolyEdge* out, int hole, int32_t marker, int16_t level,
                                  int32_t phNet, int32_t net, const PzbRec* head, int32_t* records, int32_t* edges,
                                  int keepDirection, int32_t lineNo) {
  // n is the index of the contour's last record, so a contour takes n + 1 records. With n = 5, the
  // 2 added here and the 4 passes of the loop make 6.
  const int32_t n = head->head.n;
  *records += 2;
  DrcPolyEdge* first = out;
  for (int32_t i = 2; i <= n; ++i) {
    ++*records;
    const PzbRec& v = head[i];
    const PzbRec& next = head[planes::Successor(i, n)];
    const PzbRec& prev = head[i == 2 ? n : i - 1];
    DrcPolyEdge e{};
    e.level = level;
    e.lineNo = lineNo;
    e.phNet = phNet;
    e.marker = marker;
    e.minusOne = -1;
    e.net = net;
    if (PzbIsPoint(v.pt.kind)) {
      // A point followed by a centre only starts an arc. The centre's own pass writes that edge
      // from the points on both sides of it, so writing one here would add the chord as well.
      if (PzbIsCentre(next.pt.kind)) continue;
      FmtXY a = At(*head, v), b = At(*head, next);
      e.flags = kPolyEdgeLine;
      if (!keepDirection && (b.x < a.x || (b.x == a.x && b.y < a.y))) {
        std::swap(a, b);
        e.flags |= kPolyEdgeSwapped;
      }
      e.dx = b.x - a.x;
      e.dy = b.y - a.y;
      // The relative points serve here, since the common origin does not change a distance.
      e.length = Distance_Pnt_to_Pnt(v.pt.x, v.pt.y, next.pt.x, next.pt.y);
      e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
    } else if (PzbIsCentre(v.pt.kind)) {
      FmtXY c = At(*head, v), from = At(*head, prev), to = At(*head, next);
      e.flags = kPolyEdgeArc;
      double toNext = AngleDirection(c.x, c.y, to.x, to.y), toPrev = AngleDirection(c.x, c.y, from.x, from.y);
      double turn = toPrev - toNext;
      if (turn < 0) turn += 360;
      // The kernel's degrees put an exact half turn a hair below 180.
      if (turn >= 180 - kHalfTurnSlack) e.flags |= kPolyEdgeHalfTurn;
      if (v.pt.kind == kPzbArcCw) {
        std::swap(from, to);
        e.flags |= kPolyEdgeSwapped;
      }
      e.x1 = from.x, e.y1 = from.y, e.x2 = to.x, e.y2 = to.y;
      e.dx = c.x;
      e.dy = c.y;
      e.length = v.pt.length;
    } else {
      continue;
    }
    if (hole) e.flags |= kPolyEdgeHole;
    *out++ = e;
    ++*edges;
  }
  // Without this test a contour that gave no edge would put the flag on the edge before its own
  // range.
  if (out != first) (out - 1)->flags |= kPolyEdgeLast;
  return out;
}
