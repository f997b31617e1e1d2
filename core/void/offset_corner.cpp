// Corner steps of the region offset: where the offset curves of the edge
// into a vertex and the edge out of it meet, and what replaces the corner
// when that point lies too far out.
//
// NOTES ON THE DESIGN
//
// (1) A vertex's offset curve is kept in its work values: for a line the
//     coefficients (a, b, c) and the direction, for an arc the centre, the
//     offset radius and the radius before the offset.
// (2) A corner whose mitre point lies beyond the limit on the outer side of
//     the turn is cut by a line at the limit: a straight joint vertex is
//     inserted before V and V moves to the joint's far end. When that line
//     misses an offset circle, or the two offset curves do not meet at all,
//     a straight bridge joins the feet of V on both curves instead.
// (3) Rounded (the void's grow-back), a corner on the outer side of the turn
//     whose meeting point lies further than |e| from V takes an arc of
//     radius |e| about V between its feet instead of the mitre or the cut:
//     a mitre's tip would come nearer whatever lies beyond the corner than
//     the region itself is. So does a corner whose offset curves do not
//     meet: the bridge, a chord of that arc, would leave two corners a
//     round line of half width |e| cannot draw.
#include "core/void/offset_corner.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/void/heiro.h"
#include "core/void/offset.h"

namespace {

constexpr double kFlatTurn = 1.9e-5;

FmtXY Pos(const HeiroVertex& v) { return FmtXY{v.x, v.y}; }

// Directions are kept in [0, 2pi): a run just below direction 0 and one just
// above it are as flat as any other.
bool SameDirection(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, kGeoTwoPi - d) < kFlatTurn;
}

// The offset curve of the edge leaving a vertex.
struct Curve {
  bool arc;
  bool cw;
  double w1, w2, w3, w4;  // line: a, b, c, direction; arc: cx, cy, r', r
  int32_t cx, cy;         // arc centre as stored
};

Curve CurveOf(const HeiroVertex& v) {
  return Curve{HeiroIsArc(v.kind), v.kind == kHeiroArcCw, v.work1, v.work2, v.work3, v.work4, v.cx, v.cy};
}

double Direction(const Curve& c, FmtXY p) {
  if (!c.arc) return c.w4;
  return ChokkouSenAngle(c.cw ? 1 : 0, dtol(c.w1), dtol(c.w2), p.x, p.y);
}

FmtXY Nearer(FmtXY ref, FmtXY a, FmtXY b, int* code) { return NearestPoint(ref.x, ref.y, a.x, a.y, b.x, b.y, code); }

// Crossing of the line (a, b, c) with the curve; false when it misses a
// circle or runs along a line (the crossing of parallel lines is no point).
bool CrossLine(const Curve& c, double a, double b, double cc, FmtXY near, FmtXY* out) {
  if (!c.arc) {
    int parallel = 0;
    *out = KoutenEx(a, b, cc, c.w1, c.w2, c.w3, &parallel);
    return !parallel;
  }
  double x[2], y[2];
  int n = Kouten_LineCircle(a, b, cc, c.w1, c.w2, c.w3, x, y);
  if (n < 1) return false;
  FmtXY p0{dtol(x[0]), dtol(y[0])};
  *out = n == 1 ? p0 : Nearer(near, p0, FmtXY{dtol(x[1]), dtol(y[1])}, nullptr);
  return true;
}

// V's foot on the curve.
FmtXY Project(const Curve& c, FmtXY v, int32_t e) {
  if (!c.arc) return Kouten_ChokkouSen2(v.x, v.y, c.w1, c.w2, c.w3);
  return OffsetArcPoint(v, FmtXY{c.cx, c.cy}, dtol(c.w4), c.cw ? 1 : 0, e);
}

void MoveV(HeiroVertex& v, FmtXY p, int32_t bits) {
  v.x = p.x;
  v.y = p.y;
  if (HeiroIsArc(v.kind)) v.radius = dtol(v.work3);
  v.mark |= bits;
}

// Inserts the joint vertex j (starting at its position) before vertex i and
// moves V (then at i + 1) to b.
Heiro* InsertJoint(Heiro* h, int32_t i, HeiroVertex j, FmtXY b) {
  j.srcX = j.x;
  j.srcY = j.y;
  j.mark = kOffsetInserted | kOffsetDone;
  Heiro* grown = HeiroInsert(h, j, i);
  if (!grown) return nullptr;
  MoveV((*grown)[i + 1], b, kOffsetDone | kOffsetJointEnd);
  return grown;
}

// The straight joint from a to b.
Heiro* Joint(Heiro* h, int32_t i, FmtXY a, FmtXY b, double la, double lb, double lc) {
  HeiroVertex j = MakeHeiroVertex(a.x, a.y, kHeiroLine, 0, 0, 0);
  j.work1 = la;
  j.work2 = lb;
  j.work3 = lc;
  j.work4 = GetAngleRad(a.x, a.y, b.x, b.y);
  return InsertJoint(h, i, j, b);
}

// The arc of radius |e| about V (at) from its foot b1 on the incoming curve
// to its foot b2 on the outgoing one, turning as the corner turns; every
// point of it lies |e| from V.
Heiro* RoundJoint(Heiro* h, int32_t i, int32_t e, FmtXY at, FmtXY b1, FmtXY b2) {
  const int32_t r = std::abs(e);
  HeiroVertex j = MakeHeiroVertex(b1.x, b1.y, e > 0 ? kHeiroArcCcw : kHeiroArcCw, at.x, at.y, r);
  j.work1 = at.x;
  j.work2 = at.y;
  j.work3 = r;
  j.work4 = r;
  return InsertJoint(h, i, j, b2);
}

// Whether the feet b1, b2 of V turn about it the short way in the offset's
// turning direction (left for e > 0), as a round joint needs.
bool TurnsShortWay(FmtXY at, FmtXY b1, FmtXY b2, int32_t e) {
  double turn = (double(b1.x) - at.x) * (double(b2.y) - at.y) - (double(b1.y) - at.y) * (double(b2.x) - at.x);
  return e > 0 ? turn > 0 : turn < 0;
}

Heiro* Bridge(Heiro* h, int32_t i, int32_t u, int32_t e, OffsetJoin join) {
  FmtXY v = Pos((*h)[i]);
  FmtXY b1 = Project(CurveOf((*h)[u]), v, e), b2 = Project(CurveOf((*h)[i]), v, e);
  // Rounded, the feet are joined by the arc about V they lie on: the chord
  // would leave two corners sharper than a round line of half width |e|
  // draws.
  if (join == OffsetJoin::kRoundAll && TurnsShortWay(v, b1, b2, e)) return RoundJoint(h, i, e, v, b1, b2);
  double a, b, c;
  Chokusen(b1.x, b1.y, b2.x, b2.y, &a, &b, &c);
  return Joint(h, i, b1, b2, a, b, c);
}

// How much further than |e| from V a meeting point on the outer side of the
// turn may lie and still be taken when corners are rounded: the flattest
// corners keep their meeting point.
constexpr double kRoundSlack = 0.25;

// The common rule once the meeting point p is known.
Heiro* Corner(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, FmtXY p, OffsetJoin join) {
  const bool round = join != OffsetJoin::kMitre;
  HeiroVertex& v = (*h)[i];
  FmtXY at = Pos(v);
  bool near = round ? std::hypot(double(p.x) - at.x, double(p.y) - at.y) <= std::abs(e) + kRoundSlack
                    : Distance_Pnt_to_Pnt(p.x, p.y, at.x, at.y) <= limit;
  if (near) {
    MoveV(v, p, kOffsetDone);
    return h;
  }
  Curve in = CurveOf((*h)[u]), out = CurveOf(v);
  double t = Direction(in, p) - kGeoPi - Direction(out, p);
  while (t < 0) t += kGeoTwoPi;
  while (t >= kGeoTwoPi) t -= kGeoTwoPi;
  if ((t >= kGeoPi && e > 0) || (t < kGeoPi && e < 0)) {
    MoveV(v, p, kOffsetDone);
    return h;
  }
  if (round) {
    FmtXY b1 = Project(in, at, e), b2 = Project(out, at, e);
    if (TurnsShortWay(at, b1, b2, e)) return RoundJoint(h, i, e, at, b1, b2);
    // Curves that run on into each other (an arc and its tangent) share
    // V's foot: their crossings spread along the tangent, and a cut across
    // it runs along the line.
    if (IsNearlyPoint(b1.x, b1.y, b2.x, b2.y)) {
      MoveV(v, b1, kOffsetDone);
      return h;
    }
  }
  FmtXY cut = XYfromPoint(at.x, at.y, p.x, p.y, dtol(limit));
  double a, b, c;
  ChokkouSen(cut.x, cut.y, at.x, at.y, p.x, p.y, &a, &b, &c);
  FmtXY x1, x2;
  if (!CrossLine(in, a, b, c, at, &x1) || !CrossLine(out, a, b, c, at, &x2))
    return Bridge(h, i, u, e, OffsetJoin::kMitre);
  return Joint(h, i, x1, x2, a, b, c);
}

int32_t NextLiveAfter(const Heiro* h, int32_t i) { return HeiroNextLive(h, i); }

}  // namespace

OffsetCornerResult OffsetCornerLineLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join) {
  const HeiroVertex& U = (*h)[u];
  const HeiroVertex& V = (*h)[i];
  int parallel = 0;
  FmtXY p = KoutenEx(U.work1, U.work2, U.work3, V.work1, V.work2, V.work3, &parallel);
  if (parallel) return {h, true};
  double in = U.work4, out = V.work4;
  if (SameDirection(out, in)) return {h, true};
  if ((U.work1 == V.work1 && std::fabs(U.work2 - V.work2) < 2) ||
      (std::fabs(U.work1 - V.work1) < 2 && U.work2 == V.work2)) {
    if (out <= in)
      out += kGeoPi;
    else
      in += kGeoPi;
    if (SameDirection(out, in)) return {h, true};
  }
  return {Corner(h, i, u, e, limit, p, join), false};
}

namespace {

// Of two crossings the one nearer the first reference point, a tie (within 5
// units) going to the next; *decisive when the first reference settled it.
FmtXY PickNearer(FmtXY p, FmtXY p2, FmtXY ref, FmtXY tie1, FmtXY tie2, bool* decisive) {
  int code = 0;
  FmtXY pick = Nearer(ref, p, p2, &code);
  *decisive = code != 0;
  if (!code) pick = Nearer(tie1, p, p2, &code);
  if (!code) pick = Nearer(tie2, p, p2, &code);
  return pick;
}

// A corner between a line and an arc: their offset curves' crossing, of two
// the one nearer V, then the tie-breakers in the order given.
Heiro* LineCircleCorner(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join,
                        const HeiroVertex& line, const HeiroVertex& arc, const HeiroVertex& tie1,
                        const HeiroVertex& tie2) {
  double x[2], y[2];
  int n = Kouten_LineCircle(line.work1, line.work2, line.work3, arc.work1, arc.work2, arc.work3, x, y);
  if (n < 1) return Bridge(h, i, u, e, join);
  FmtXY p{dtol(x[0]), dtol(y[0])};
  bool decisive;
  if (n == 2) p = PickNearer(p, FmtXY{dtol(x[1]), dtol(y[1])}, Pos((*h)[i]), Pos(tie1), Pos(tie2), &decisive);
  return Corner(h, i, u, e, limit, p, join);
}

}  // namespace

Heiro* OffsetCornerArcLine(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join) {
  const HeiroVertex& W = (*h)[NextLiveAfter(h, i)];
  return LineCircleCorner(h, i, u, e, limit, join, (*h)[i], (*h)[u], W, (*h)[u]);
}

Heiro* OffsetCornerLineArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join) {
  const HeiroVertex& W = (*h)[NextLiveAfter(h, i)];
  return LineCircleCorner(h, i, u, e, limit, join, (*h)[u], (*h)[i], (*h)[u], W);
}

Heiro* OffsetCornerArcArc(Heiro* h, int32_t i, int32_t u, int32_t e, double limit, OffsetJoin join) {
  const HeiroVertex& U = (*h)[u];
  HeiroVertex& V = (*h)[i];
  if (dtol(U.work1) == dtol(V.work1) && dtol(U.work2) == dtol(V.work2) && dtol(U.work3) == dtol(V.work3)) {
    V.mark |= kOffsetDeleted;
    return h;
  }
  double x[2], y[2];
  int n = Kouten_CircleCircle(U.work1, U.work2, U.work3, V.work1, V.work2, V.work3, x, y);
  if (n < 1) return Bridge(h, i, u, e, join);
  FmtXY p{dtol(x[0]), dtol(y[0])};
  if (n == 2) {
    FmtXY p2{dtol(x[1]), dtol(y[1])};
    if (U.mark & kOffsetDone) {
      p = NearstPointArc(dtol(U.work1), dtol(U.work2), dtol(U.work3), U.kind == kHeiroArcCw ? 1 : 0, U.x, U.y, p.x,
                         p.y, p2.x, p2.y, nullptr);
    } else {
      const HeiroVertex& W = (*h)[NextLiveAfter(h, i)];
      bool decisive;
      FmtXY pick = PickNearer(p, p2, Pos(V), Pos(U), Pos(W), &decisive);
      if (decisive) {
        double a, b, c;
        Chokusen(U.cx, U.cy, V.cx, V.cy, &a, &b, &c);
        double sidePick = a * pick.x + b * pick.y + c, sideV = a * V.x + b * V.y + c;
        if (sidePick * sideV < 0) pick = pick.x == p.x && pick.y == p.y ? p2 : p;
      }
      p = pick;
    }
  }
  return Corner(h, i, u, e, limit, p, join);
}

bool OffsetArcCollapses(const Heiro* h, int32_t i, int32_t e, double oradius, FmtXY* at) {
  // Within 1/64 of the distance (3 units at least) a radius is taken as
  // the distance: the inward copy's concave arcs have the half width's
  // radius, give or take the rounding of their ends and of the offsets they
  // came from. The joints' meeting point then lies within the true offset,
  // by no more than that.
  const double slack = std::max(3.0, std::abs(e) / 64.0);
  const HeiroVertex& v = (*h)[i];
  const HeiroVertex& w = (*h)[HeiroNext(h, i)];
  if (oradius >= slack || (v.x == w.x && v.y == w.y)) return false;
  const double sx = double(v.x) - v.cx, sy = double(v.y) - v.cy, ex = double(w.x) - v.cx, ey = double(w.y) - v.cy;
  const double turn = sx * ey - sy * ex;
  // Over half a turn the disks of the arc's middle reach past its ends'.
  if (v.kind == kHeiroArcCcw ? turn <= 0 : turn >= 0) return false;
  const double mx = (double(v.x) + w.x) / 2, my = (double(v.y) + w.y) / 2;
  const double ux = v.cx - mx, uy = v.cy - my, ul = std::hypot(ux, uy);
  if (ul < 1) return false;
  // The circles of radius |e| about the ends cross on the centre's side of
  // the chord, sqrt(e^2 - c^2) from its middle for a half chord c; the
  // centre lies sqrt(r^2 - c^2) from it. Their difference, written so that
  // it is exactly 0 for a radius of |e|, moves the centre.
  const double c2 = (std::pow(double(w.x) - v.x, 2) + std::pow(double(w.y) - v.y, 2)) / 4, d = std::abs(e);
  const double r2 = double(v.radius) * v.radius;
  const double te = std::sqrt(std::max(0.0, d * d - c2)), tr = std::sqrt(std::max(0.0, r2 - c2));
  const double shift = te + tr > 0 ? (d * d - r2) / (te + tr) : 0;
  *at = FmtXY{dtol(v.cx + ux / ul * shift), dtol(v.cy + uy / ul * shift)};
  return true;
}

OffsetCornerResult OffsetCornerCollapsed(Heiro* h, int32_t i, int32_t u, int32_t e) {
  const HeiroVertex& U = (*h)[u];
  HeiroVertex& v = (*h)[i];
  const FmtXY at = Pos(v);
  const auto foot = [&](const HeiroVertex& c) {
    return c.mark & kOffsetCollapsed ? FmtXY{dtol(c.work1), dtol(c.work2)} : Project(CurveOf(c), at, e);
  };
  const FmtXY b1 = foot(U), b2 = foot(v);
  if (IsNearlyPoint(b1.x, b1.y, b2.x, b2.y)) {
    MoveV(v, b1, kOffsetDone);
    return {h, false};
  }
  if (!TurnsShortWay(at, b1, b2, e)) return {h, true};
  return {RoundJoint(h, i, e, at, b1, b2), false};
}

void OffsetFullCircle(Heiro* h, int32_t i) {
  HeiroVertex& v = (*h)[i];
  double scale = v.work3 / v.work4;
  v.x = dtol(v.cx + (double(v.x) - v.cx) * scale);
  v.y = dtol(v.cy + (double(v.y) - v.cy) * scale);
  v.radius = dtol(v.work3);
  v.mark |= kOffsetDone;
}
