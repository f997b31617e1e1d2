// Pad-to-line and line-to-line clearance checks.
//
// NOTES ON THE DESIGN
// (1) Each check first picks a set of tests (bits) from the positions of the
//     two shapes, then runs them in a fixed order; the result is the highest
//     code met and a mis-connection ends the run at once.
//       bit 1, 2   A's start, end (against B)
//       bit 4, 8   the foot on B (pad check) / B's start, end (line check)
//       bit 8      the feet of a rectangular pad's corners (pad check)
//       0x10-0x80  end pad against end pad
//       0x100      the bodies (crossing or contact points)
// (2) An overlap found away from an end is a crossing (3); in the line check
//     an end lying on the other body is a T-branch (4 for A's end, 5 for B's).
// (3) Primitives with an aperture code above 7 are not valid check data: they
//     give no finding.
#include "core/base/check/line_checks.h"

#include <algorithm>

#include "core/base/check/check_internal.h"
#include "core/base/check/contact_points.h"
#include "core/base/check/line_geometry.h"
#include "core/base/check/pad_checks.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"

namespace {

constexpr unsigned kStart = 1, kEnd = 2, kFoot = 4, kCorners = 8;

// Foot of (x, y) on the line or arc when it lies within it.
bool FootOn(const DRCLA& b, int32_t x, int32_t y, FmtXY* foot) {
  const int out = drcIsArc(b) ? drcPtArc_suisen(x, y, b, &foot->x, &foot->y)
                              : drcPtLin_suisen(x, y, b, &foot->x, &foot->y);
  return out == 0;
}

// Which tests a pad at (x, y) with half height v needs against line b.
unsigned PadLinTests(const DrcPadShape& a, const DRCLA& b, int64_t rx, int64_t ry) {
  const unsigned corners = a.v > 0 ? kCorners : 0;
  if (drcIsArc(b)) return (drcIsFullCircle(b) ? kStart | kFoot : kStart | kEnd | kFoot) | corners;
  const unsigned all = kStart | kEnd | kFoot;
  if (b.dy == 0) {
    if (a.x <= b.x1 - rx || a.x >= b.x2 + rx) return 0;
    return a.x <= b.x1 ? kStart : a.x >= b.x2 ? kEnd : all;
  }
  if (b.dx == 0) {
    if (a.y <= b.y1 - ry || a.y >= b.y2 + ry) return 0;
    return a.y <= b.y1 ? kStart : a.y >= b.y2 ? kEnd : all;
  }
  if (b.dx == b.dy) {  // rising diagonal
    if (a.x <= b.x1 && a.y <= b.y1) return kStart;
    return a.x < b.x2 || a.y < b.y2 ? all | corners : kEnd;
  }
  if (int64_t{b.dx} == -int64_t{b.dy}) {  // falling diagonal
    if (a.x <= b.x1 && a.y >= b.y1) return kStart;
    return a.x < b.x2 || a.y > b.y2 ? all | corners : kEnd;
  }
  return all | corners;
}

}  // namespace

int drcCheck_PadLin(const DrcPadShape& a, DRCLA* b, DrcCheckResult* r) {
  if (b->aperture > kDrcMaxApertureShape) return kDrcNone;
  drcOrderLineEnds(b);
  const int64_t h = b->width / 2;
  const int64_t rx = int64_t{a.u} + h + r->clearance;
  const int64_t ry = a.v > 0 ? int64_t{a.v} + h + r->clearance : rx;
  if ((a.x == b->x1 && a.y == b->y1) || (a.x == b->x2 && a.y == b->y2)) return kDrcMisconnect;
  const unsigned tests = PadLinTests(a, *b, rx, ry);
  DrcPadShape e = drcEndPad(*b, 0, 0);
  auto against = [&](FmtXY p) {
    e.x = p.x;
    e.y = p.y;
    return static_cast<int>(drcCheck_PadPad(a, e, r));
  };
  int best = kDrcNone;
  for (unsigned bit : {kStart, kEnd}) {
    if (!(tests & bit)) continue;
    const int c = against(bit == kStart ? FmtXY{b->x1, b->y1} : FmtXY{b->x2, b->y2});
    if (c == kDrcMisconnect) return kDrcMisconnect;
    best = std::max(best, c);
  }
  // Overlaps found away from B's ends are crossings of its body.
  auto body = [&](FmtXY p) {
    const int c = against(p);
    if (c == kDrcMisconnect) return true;
    best = std::max(best, c);
    return false;
  };
  FmtXY foot;
  if ((tests & kFoot) && FootOn(*b, a.x, a.y, &foot) && body(foot)) return kDrcCrossing;
  if (drcIsArc(*b)) {
    // Where the circle of reach about the pad meets B's circle.
    FmtXY pts[2];
    const int n = ArcArcCrossPointCalc(b->dx, b->dy, b->length, a.x, a.y, static_cast<int32_t>(rx), pts);
    if (n == 1 && drcArcOnlineAngleCheck(pts[0].x, pts[0].y, *b) == 0 && body(pts[0])) return kDrcCrossing;
    if (n == 2) {
      const FmtXY mid = Kouten_ChokkouSen(a.x, a.y, pts[0].x, pts[0].y, pts[1].x, pts[1].y);
      FmtXY on[2];
      const int m = InfLineArcCross(a.x, a.y, mid.x, mid.y, b->x1, b->y1, b->x2, b->y2, b->dx, b->dy, b->length, on);
      for (int i = 0; i < (m < 0 ? 1 : m); ++i)
        if (body(on[i])) return kDrcCrossing;
    }
  }
  if (tests & kCorners) {
    const FmtXY corners[4] = {{a.x + a.u, a.y + a.v}, {a.x - a.u, a.y + a.v}, {a.x - a.u, a.y - a.v}, {a.x + a.u, a.y - a.v}};
    for (const FmtXY& c : corners)
      if (FootOn(*b, c.x, c.y, &foot) && body(foot)) return kDrcCrossing;
  }
  return best;
}

namespace {

constexpr unsigned kAStart = 1, kAEnd = 2, kBStart = 4, kBEnd = 8;
constexpr unsigned kStartStart = 0x10, kStartEnd = 0x20, kEndStart = 0x40, kEndEnd = 0x80, kBody = 0x100;
constexpr unsigned kAllEnds = kAStart | kAEnd | kBStart | kBEnd;

bool SameEnd(int32_t x, int32_t y, const DRCLA& p) { return (x == p.x1 && y == p.y1) || (x == p.x2 && y == p.y2); }

// Which tests two straight lines need; 0 when they are out of reach.
unsigned LinLinTests(const DRCLA& a, const DRCLA& b, int64_t reach) {
  const bool ah = a.dy == 0, bh = b.dy == 0, av = !ah && a.dx == 0, bv = !bh && b.dx == 0;
  if ((ah && bh) || (av && bv)) {
    // Parallel on one axis: along = the axis they run on.
    const int64_t across = ah ? std::llabs(int64_t{a.y1} - b.y1) : std::llabs(int64_t{a.x1} - b.x1);
    if (across >= reach) return 0;
    const int64_t a1 = ah ? a.x1 : a.y1, a2 = ah ? a.x2 : a.y2, b1 = ah ? b.x1 : b.y1, b2 = ah ? b.x2 : b.y2;
    if (a1 >= b2) return kStartEnd;
    if (a2 <= b1) return kEndStart;
    return kAllEnds;
  }
  if ((ah && bv) || (av && bh)) {
    const DRCLA& hor = ah ? a : b;
    const DRCLA& ver = ah ? b : a;
    if (int64_t{ver.y2} <= hor.y1 - reach || int64_t{ver.y1} >= hor.y1 + reach ||
        int64_t{ver.x1} <= hor.x1 - reach || int64_t{ver.x1} >= hor.x2 + reach)
      return 0;
  }
  return kAllEnds | kBody;
}

// The crossing or contact of the two bodies, as a code of this check.
int BodyCode(const DRCLA& a, const DRCLA& b, DrcPadShape ea, DrcPadShape eb, DrcCheckResult* r) {
  if (!drcIsArc(a) && !drcIsArc(b)) {
    int32_t x, y;
    return drcLineLineCrossPointCalc(a, b, &x, &y);
  }
  FmtXY pts[2];
  int n;
  if (drcIsArc(a) && drcIsArc(b))
    n = drcArcArcCrossPointCalc(a, b, pts, r);
  else if (drcIsArc(a))
    n = drcLineArcCrossPointCalc(b, a, pts, r);
  else
    n = drcLineArcCrossPointCalc(a, b, pts, r);
  if (n == kDrcCrossing) return kDrcCrossing;
  if (n != 1 && n != 4) return kDrcNone;
  ea.x = pts[0].x, ea.y = pts[0].y;
  eb.x = pts[1].x, eb.y = pts[1].y;
  const int c = drcCheck_PadPad(ea, eb, r);
  return c == kDrcMisconnect ? kDrcCrossing : c;
}

}  // namespace

int drcCheck_LinLin(DRCLA* a, DRCLA* b, DrcCheckResult* r) {
  if (a->aperture > kDrcMaxApertureShape || b->aperture > kDrcMaxApertureShape) return kDrcNone;
  drcOrderLineEnds(a);
  drcOrderLineEnds(b);
  const int64_t reach = int64_t{a->width / 2} + b->width / 2 + r->clearance;
  if (a->lineTable == b->lineTable && a->x1 == b->x1 && a->y1 == b->y1 && a->x2 == b->x2 && a->y2 == b->y2)
    return kDrcOverlap;
  if (SameEnd(a->x1, a->y1, *b) || SameEnd(a->x2, a->y2, *b)) return kDrcMisconnect;
  unsigned tests = kBody | (drcIsFullCircle(*a) ? 0 : kAStart | kAEnd) | (drcIsFullCircle(*b) ? 0 : kBStart | kBEnd);
  if (!drcIsArc(*a) && !drcIsArc(*b)) tests = LinLinTests(*a, *b, reach);

  const FmtXY as{a->x1, a->y1}, ae{a->x2, a->y2}, bs{b->x1, b->y1}, be{b->x2, b->y2};
  const DrcPadShape ea = drcEndPad(*a, 0, 0), eb = drcEndPad(*b, 0, 0);
  auto pad = [](DrcPadShape e, FmtXY p) {
    e.x = p.x;
    e.y = p.y;
    return e;
  };
  int best = kDrcNone;
  // Each test's code, with crossings of an end renamed as the branch it is.
  auto run = [&](unsigned bit) -> int {
    switch (bit) {
      case kAStart: case kAEnd: {
        const int c = drcCheck_PadLin(pad(ea, bit == kAStart ? as : ae), b, r);
        return c == kDrcCrossing ? kDrcTBranchA : c;
      }
      case kBStart: case kBEnd: {
        const int c = drcCheck_PadLin(pad(eb, bit == kBStart ? bs : be), a, r);
        return c == kDrcCrossing ? kDrcTBranchB : c;
      }
      case kStartStart: return drcCheck_PadPad(pad(ea, as), pad(eb, bs), r);
      case kStartEnd: return drcCheck_PadPad(pad(ea, as), pad(eb, be), r);
      case kEndStart: return drcCheck_PadPad(pad(ea, ae), pad(eb, bs), r);
      case kEndEnd: return drcCheck_PadPad(pad(ea, ae), pad(eb, be), r);
      default: return BodyCode(*a, *b, ea, eb, r);
    }
  };
  for (unsigned bit = 1; bit <= kBody; bit <<= 1) {
    if (!(tests & bit)) continue;
    const int c = run(bit);
    if (c == kDrcMisconnect) return kDrcMisconnect;
    best = std::max(best, c);
  }
  return best;
}

bool drcCentreLinesCross(DRCLA a, DRCLA b) {
  if (a.aperture > kDrcMaxApertureShape || b.aperture > kDrcMaxApertureShape) return false;
  drcOrderLineEnds(&a);
  drcOrderLineEnds(&b);
  if (SameEnd(a.x1, a.y1, b) || SameEnd(a.x2, a.y2, b)) return false;
  // With no width and no clearance only the centre lines can meet.
  a.width = b.width = 0;
  DrcCheckResult r{};
  r.distance = INT32_MAX;
  return BodyCode(a, b, drcEndPad(a, 0, 0), drcEndPad(b, 0, 0), &r) == kDrcCrossing;
}
