// Pad-against-pad clearance checks: round pads and holes, rectangles and
// oblongs, all axis-parallel.
//
// NOTES ON THE DESIGN
// (1) Every check first refuses pairs whose centre offsets reach the sum of
//     the half sizes and the clearance on either axis, so a board check spends
//     two comparisons on most pairs.
// (2) Overlap up to the connection tolerance T is a clearance finding (code
//     1, negative gap); deeper overlap is a mis-connection (code 7). For a
//     hole, overlap means lying inside the other shape.
// (3) The checks differ in how they report to the record (see the header);
//     callers of the design rule check depend on these differences, so each
//     check ends in one of three small tails below.
// (4) Limits that are squared are clamped at 0: a hole wider than the pad it
//     is compared with has no inside to lie in.
#include "core/base/check/pad_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/check/check_internal.h"
#include "core/base/geometry/coordinates.h"

namespace {

bool IsHole(const DrcPadShape& p) { return p.shape == kPadHole; }

double Sq(double v) { return v * v; }

int32_t Sign(int64_t v) { return v > 0 ? 1 : -1; }

bool Within(int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; }

// One finding of a check before it is reported.
struct Finding {
  int code = 0;
  int64_t gap = 0;
  FmtXY on_a{}, on_b{};
};

// Tail of drcCpCp_Check: the code only when it improves the record.
int16_t ReportIfImproving(DrcCheckResult* r, Finding f) {
  if (f.code == kDrcNone) return kDrcNone;
  if (f.code == kDrcMisconnect) f = Finding{kDrcMisconnect};
  return drcRecordFinding(r, f.code, f.gap, f.on_a, f.on_b) ? static_cast<int16_t>(f.code) : kDrcNone;
}

// Tail of the rectangle checks: 7 untouched, 1 recorded when improving.
int16_t ReportContact(DrcCheckResult* r, const Finding& f) {
  if (f.code == kDrcContact) drcRecordFinding(r, f.code, f.gap, f.on_a, f.on_b);
  return static_cast<int16_t>(f.code);
}

// Tail of the oblong checks: every code recorded when improving, returned.
int16_t ReportAlways(DrcCheckResult* r, Finding f) {
  if (f.code == kDrcMisconnect) f = Finding{kDrcMisconnect};
  if (f.code != kDrcNone) drcRecordFinding(r, f.code, f.gap, f.on_a, f.on_b);
  return static_cast<int16_t>(f.code);
}

DrcPadShape RoundPad(int32_t radius, int64_t x, int64_t y) {
  return DrcPadShape{kPadRound, radius, 0, static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// Pad A against a circle of 'radius' about q: 7 within 'limit', a contact
// within 'reach' when its gap is below C (below C - 1 when 'strict').
Finding AgainstCircle(const DrcPadShape& a, FmtXY q, int32_t radius, int64_t limit, int64_t reach, int64_t c,
                      bool strict) {
  double d2 = Sq(double(a.x) - q.x) + Sq(double(a.y) - q.y);
  if (d2 <= Sq(double(limit))) return Finding{kDrcMisconnect};
  if (d2 > Sq(double(reach))) return Finding{};
  int64_t g = int64_t{dtol(std::sqrt(d2))} - a.u - radius;
  if (strict ? !(g + 1 < c) : !(g < c)) return Finding{};
  return Finding{kDrcContact, g, drcMoveToward(a.x, a.y, q.x, q.y, a.u), drcMoveToward(q.x, q.y, a.x, a.y, radius)};
}

// Offsets of A's centre from B's, their sizes and signs.
struct Offsets {
  int64_t dx, dy, adx, ady;
  int32_t sx, sy;  // the side of B that A lies on (+1 or -1)
};

Offsets OffsetsOf(const DrcPadShape& a, const DrcPadShape& b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return Offsets{dx, dy, std::llabs(dx), std::llabs(dy), Sign(dx), Sign(dy)};
}

// How close round A may come to B's side at half size b_half before they
// overlap beyond the tolerance: A's reach over that side for a pad, the room
// inside it for a hole.
int64_t OverlapLimit(const DrcPadShape& a, int64_t b_half, int64_t t) {
  return (IsHole(a) ? b_half - a.u : a.u + b_half) - t;
}

// Where a rectangle beside an oblong's straight part faces it, along the
// oblong's axis: the rectangle spans ac +- ah there, the straight part
// bc +- k. The oblong's far end, its near end, the rectangle's far side, the
// rectangle's centre or its near side, the first that lies within the other.
int32_t FacingCoordinate(int64_t ac, int64_t ah, int64_t bc, int64_t k) {
  const int64_t alo = ac - ah, ahi = ac + ah, blo = bc - k, bhi = bc + k;
  const int64_t v = Within(bhi, alo, ahi) ? bhi
                    : Within(blo, alo, ahi) ? blo
                    : Within(ahi, blo, bhi) ? ahi
                    : !Within(alo, blo, bhi) ? ac
                                             : alo;
  return static_cast<int32_t>(v);
}

}  // namespace

int16_t drcCpCp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const int64_t c = r->clearance, t = r->tolerance;
  const int64_t ox = int64_t{b.x} - a.x, oy = int64_t{b.y} - a.y;
  const int64_t reach = int64_t{a.u} + b.u + c;
  if (std::llabs(ox) >= reach || std::llabs(oy) >= reach) return kDrcNone;
  const int64_t h = std::max<int64_t>(0, OverlapLimit(a, b.u, t));
  Finding f;
  if (ox != 0 && oy != 0) {
    double d2 = Sq(double(ox)) + Sq(double(oy));
    if (d2 <= Sq(double(h))) {
      f.code = kDrcMisconnect;
    } else if (d2 < Sq(double(reach))) {
      int64_t g = int64_t{dtol(std::sqrt(d2))} - a.u - b.u;
      if (g + 1 < c)
        f = Finding{kDrcContact, g, drcMoveToward(a.x, a.y, b.x, b.y, a.u), drcMoveToward(b.x, b.y, a.x, a.y, b.u)};
    }
  } else {
    // On one axis: the gap is exact, without the extra unit of the diagonal.
    const bool same_x = ox == 0;
    const int64_t off = same_x ? oy : ox, dist = std::llabs(off);
    if (dist <= h) {
      f.code = kDrcMisconnect;
    } else if (dist < reach) {
      const int32_t s = Sign(off);
      f = same_x ? Finding{kDrcContact, dist - a.u - b.u, {a.x, a.y + s * a.u}, {b.x, b.y - s * b.u}}
                 : Finding{kDrcContact, dist - a.u - b.u, {a.x + s * a.u, a.y}, {b.x - s * b.u, b.y}};
    }
  }
  return ReportIfImproving(r, f);
}

int16_t drcCpDp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const int64_t c = r->clearance, t = r->tolerance;
  const auto [dx, dy, adx, ady, sx, sy] = OffsetsOf(a, b);
  if (adx >= int64_t{a.u} + b.u + c || ady >= int64_t{a.u} + b.v + c) return kDrcNone;
  const int64_t mx = OverlapLimit(a, b.u, t), my = OverlapLimit(a, b.v, t);
  Finding f;
  if (adx <= b.u) {
    if (ady <= my) return kDrcMisconnect;
    f = Finding{kDrcContact, ady - a.u - b.v, {b.x, b.y + sy * b.v}, {b.x, a.y - sy * a.u}};
  } else if (ady <= b.v) {
    if (adx <= mx) return kDrcMisconnect;
    f = Finding{kDrcContact, adx - a.u - b.u, {b.x + sx * b.u, b.y}, {a.x - sx * a.u, b.y}};
  } else {
    // Beside a corner of B.
    const double ex = double(adx - b.u), ey = double(ady - b.v), d2 = ex * ex + ey * ey;
    if (d2 <= Sq(double(std::max<int64_t>(0, a.u - t)))) return kDrcMisconnect;
    if (d2 > Sq(double(int64_t{a.u} + c))) return kDrcNone;
    FmtXY corner{b.x + sx * b.u, b.y + sy * b.v};
    f = Finding{kDrcContact, int64_t{dtol(std::sqrt(d2))} - a.u, corner,
                drcMoveToward(a.x, a.y, corner.x, corner.y, a.u)};
  }
  return ReportContact(r, f);
}

int16_t drcDpDp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const int64_t c = r->clearance, t = r->tolerance;
  const auto [dx, dy, adx, ady, sx, sy] = OffsetsOf(a, b);
  const int64_t su = int64_t{a.u} + b.u, sv = int64_t{a.v} + b.v;
  if (adx >= su + c || ady >= sv + c) return kDrcNone;
  const int64_t mx = std::max<int64_t>(0, su - t), my = std::max<int64_t>(0, sv - t);
  const Finding facing_y{kDrcContact, ady - sv, {b.x, b.y + sy * b.v}, {b.x, a.y - sy * a.v}};
  const Finding facing_x{kDrcContact, adx - su, {b.x + sx * b.u, b.y}, {a.x - sx * a.u, b.y}};
  Finding f;
  if (adx <= mx) {
    if (ady <= my) return kDrcMisconnect;
    f = facing_y;
  } else if (ady <= my) {
    f = facing_x;
  } else if (adx <= su) {
    f = facing_y;
  } else if (ady <= sv) {
    f = facing_x;
  } else {
    // Corner to corner.
    const double ex = double(adx - su), ey = double(ady - sv), d2 = ex * ex + ey * ey;
    if (d2 > Sq(double(c))) return kDrcNone;
    f = Finding{kDrcContact, dtol(std::sqrt(d2)), {b.x + sx * b.u, b.y + sy * b.v}, {a.x - sx * a.u, a.y - sy * a.v}};
  }
  return ReportContact(r, f);
}

int16_t drcCpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const int64_t c = r->clearance, t = r->tolerance;
  const auto [dx, dy, adx, ady, sx, sy] = OffsetsOf(a, b);
  if (adx >= int64_t{a.u} + b.u + c || ady >= int64_t{a.u} + b.v + c) return kDrcNone;
  const int64_t l = std::max<int64_t>(0, OverlapLimit(a, b.u, t)), m = std::max<int64_t>(0, OverlapLimit(a, b.v, t));
  Finding f;
  if (b.u == b.v) {
    f = AgainstCircle(a, FmtXY{b.x, b.y}, b.u, l, int64_t{a.u} + b.u + c, c, true);
  } else if (b.u < b.v) {  // upright
    const int32_t k = b.v - b.u;
    if (ady >= k)
      f = AgainstCircle(a, FmtXY{b.x, b.y + sy * k}, b.u, l, int64_t{a.u} + b.u + c, c, false);
    else if (adx > l)
      f = Finding{kDrcContact, adx - a.u - b.u, {a.x - sx * a.u, a.y}, {b.x + sx * b.u, a.y}};
    else
      f.code = kDrcMisconnect;
  } else {  // lying
    const int32_t k = b.u - b.v;
    if (adx >= k)
      f = AgainstCircle(a, FmtXY{b.x + sx * k, b.y}, b.v, m, int64_t{a.u} + b.v + c, c, false);
    else if (ady > m)
      f = Finding{kDrcContact, ady - a.u - b.v, {a.x, a.y - sy * a.u}, {a.x, b.y + sy * b.v}};
    else
      f.code = kDrcMisconnect;
  }
  return ReportAlways(r, f);
}

int16_t drcDpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  const int64_t c = r->clearance, t = r->tolerance;
  const auto [dx, dy, adx, ady, sx, sy] = OffsetsOf(a, b);
  if (adx >= int64_t{a.u} + b.u + c || ady >= int64_t{a.v} + b.v + c) return kDrcNone;
  const int64_t mx = int64_t{a.u} + b.u - t, my = int64_t{a.v} + b.v - t;
  if (b.u == b.v) return drcCpDp_Check(RoundPad(b.u, b.x, b.y), a, r);
  Finding f;
  if (b.u < b.v) {  // upright: caps above and below
    const int64_t k = int64_t{b.v} - b.u;
    if (ady >= int64_t{b.v} + a.v - b.u) return drcCpDp_Check(RoundPad(b.u, b.x, b.y + sy * k), a, r);
    if (adx > mx) {
      const int32_t y = FacingCoordinate(a.y, a.v, b.y, k);
      f = Finding{kDrcContact, adx - a.u - b.u, {a.x - sx * a.u, y}, {b.x + sx * b.u, y}};
    } else {
      f.code = kDrcMisconnect;
    }
  } else {  // lying: caps left and right
    const int64_t k = int64_t{b.u} - b.v;
    if (adx >= int64_t{b.u} + a.u - b.v) return drcCpDp_Check(RoundPad(b.v, b.x + sx * k, b.y), a, r);
    if (ady > my) {
      const int32_t x = FacingCoordinate(a.x, a.u, b.x, k);
      f = Finding{kDrcContact, ady - a.v - b.v, {x, a.y - sy * a.v}, {x, b.y + sy * b.v}};
    } else {
      f.code = kDrcMisconnect;
    }
  }
  return ReportAlways(r, f);
}

namespace {

// The straight part of an oblong: its ends along its long axis and the
// radius of its caps.
struct Stadium {
  bool upright;
  int64_t k;       // half length of the straight part
  int32_t radius;
};

Stadium StadiumOf(const DrcPadShape& p) {
  return Stadium{p.u < p.v, std::llabs(int64_t{p.u} - p.v), std::min(p.u, p.v)};
}

}  // namespace

int16_t drcLpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  if (a.u == a.v) return drcCpLp_Check(a, b, r);
  if (b.u == b.v) return drcCpLp_Check(b, a, r);
  const Stadium sa = StadiumOf(a), sb = StadiumOf(b);
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  // S on A's axis with A's radius against B, or on B's axis against A.
  auto on_a = [&](int64_t x, int64_t y) { return drcCpLp_Check(RoundPad(sa.radius, x, y), b, r); };
  auto on_b = [&](int64_t x, int64_t y) { return drcCpLp_Check(RoundPad(sb.radius, x, y), a, r); };
  if (sa.upright == sb.upright) {
    // Parallel: work along the shared axis (y for upright, x for lying).
    const bool up = sa.upright;
    const int64_t pa = up ? a.y : a.x, pb = up ? b.y : b.x, d = up ? dy : dx;
    const int64_t qa = up ? a.x : a.y, qb = up ? b.x : b.y;  // the other coordinate
    auto at_a = [&](int64_t along) { return up ? on_a(qa, along) : on_a(along, qa); };
    auto at_b = [&](int64_t along) { return up ? on_b(qb, along) : on_b(along, qb); };
    if (std::llabs(d) < sa.k + sb.k) {
      if (Within(pa + sa.k, pb - sb.k, pb + sb.k)) return at_a(pa + sa.k);
      if (Within(pa - sa.k, pb - sb.k, pb + sb.k)) return at_a(pa - sa.k);
      if (Within(pb + sb.k, pa - sa.k, pa + sa.k)) return at_b(pb + sb.k);
      if (Within(pb - sb.k, pa - sa.k, pa + sa.k)) return at_b(pb - sb.k);
      return kDrcNone;
    }
    return at_a(d > 0 ? pa - sa.k : pa + sa.k);
  }
  if (sa.upright) {  // A upright, B lying
    if (Within(b.y, a.y - sa.k, a.y + sa.k)) return on_a(a.x, b.y);
    int64_t x = Within(a.x, b.x - sb.k, b.x + sb.k) ? int64_t{a.x} : (dx > 0 ? b.x + sb.k : b.x - sb.k);
    return on_b(x, b.y);
  }
  // A lying, B upright
  if (Within(a.y, b.y - sb.k, b.y + sb.k)) return on_b(b.x, a.y);
  if (!Within(b.x, a.x - sa.k, a.x + sa.k)) return on_a(dx > 0 ? a.x - sa.k : a.x + sa.k, a.y);
  return on_a(b.x, a.y);
}

int16_t drcCheck_PadPad(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r) {
  if (a.x == b.x && a.y == b.y) return kDrcMisconnect;
  auto round = [](const DrcPadShape& p) { return p.shape == kPadHole || p.shape == kPadRound; };
  if (a.shape < kPadHole || a.shape > kPadOblong || b.shape < kPadHole || b.shape > kPadOblong) return kDrcNone;
  // Round shapes go first, and a hole before a round pad.
  if (round(a) && round(b)) return b.shape == kPadHole && a.shape == kPadRound ? drcCpCp_Check(b, a, r) : drcCpCp_Check(a, b, r);
  if (round(a)) return b.shape == kPadRect ? drcCpDp_Check(a, b, r) : drcCpLp_Check(a, b, r);
  if (round(b)) return a.shape == kPadRect ? drcCpDp_Check(b, a, r) : drcCpLp_Check(b, a, r);
  if (a.shape == kPadRect) return b.shape == kPadRect ? drcDpDp_Check(a, b, r) : drcDpLp_Check(a, b, r);
  return b.shape == kPadRect ? drcDpLp_Check(b, a, r) : drcLpLp_Check(a, b, r);
}
