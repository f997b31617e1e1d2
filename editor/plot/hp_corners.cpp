// Outline corners of wide chains (see the header).
//
// Each pen shape is one table of the 8 x 8 pairs of the incoming and the
// outgoing direction class; a cell appends what that turn needs.
#include "editor/plot/hp_corners.h"

#include <cmath>
#include <cstdlib>

#include "core/base/geometry/geometry_types.h"

namespace {

// Works out what the outline of a wide chain needs at one inner vertex and appends it to hpCmd as
// PA moves and, for the round pen, AA arcs; writing the text to the file is left to the caller.
// Apply gathers the vertex, its neighbours, the moved segments and the angles into a Corner, sorts
// both segments into eight directions and calls the table cell for that pair. The cells follow the
// right-hand side of the direction of travel, so with the round pen a left turn becomes an arc and
// a right turn a single point. The point buffer, hpHalfX and hpHalfOff must be set beforehand.
int32_t Limit(double v) {
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483647.0) return -2147483647;
  return static_cast<int32_t>(v);
}

// An upright segment gets 1e12 in either direction, which keeps the crossing formula finite and
// makes two upright segments count as parallel.
double SegSlope(const HpSeg& s) {
  const double dx = static_cast<double>(s.x2) - s.x1;
  return dx == 0 ? 1e12 : (static_cast<double>(s.y2) - s.y1) / dx;
}

// What a corner cell sees.
struct Corner {
  // Index of the vertex in the point buffer; cells also reach segment i - 1 through it, so it is
  // at least 1.
  int i;
  HpPoint V, A, B;
  int32_t w;
  HpSeg S1, S2;  // the incoming and outgoing segments moved to their right
  // All in degrees. The slopes sIn and sOut lie between 0 and 90 whatever the direction, so each
  // cell makes the sweep from them by its own classes, such as 180 - sOut from E to NW.
  double sIn, sOut, t;
  // Tells left from right where the classes alone cannot, in equal or opposite slanted ones: from
  // NE to a flatter NE (1) the chain bends right, to a steeper NE (2) it bends left.
  int bend;
};

void Pt(HpRunState& run, HpPoint p) { HpPA(run, p.x, p.y); }
// Begins where the moved incoming segment ends and goes round the vertex, counter-clockwise for a
// positive sweep. The sweep is set for each arc because HpSweepText may change its sign, and the
// pen flag is 0 because a PU here would interrupt the outline.
void Arc(HpRunState& run, const Corner& c, double sweep) {
  run.hpArcSweep = sweep;
  HpAA(run, c.S1.x2, c.S1.y2, c.V.x, c.V.y, 0);
}
HpPoint X(const Corner& c) { return HpLineCross(c.S1, c.S2); }
HpPoint End2(const Corner& c) { return {c.S2.x2, c.S2.y2}; }
HpPoint End1(const Corner& c) { return {c.S1.x2, c.S1.y2}; }
void C(HpRunState& run, const Corner& c, int k) { HpPenCornerPoint(run, k, c.i); }
HpSeg In(HpRunState& run, const Corner& c, int type) { return HpShiftSeg(run, type, c.i - 1); }
HpSeg Out(HpRunState& run, const Corner& c, int type) { return HpShiftSeg(run, type, c.i); }

using Cell = void (*)(HpRunState& run, const Corner&);
// A lambda without captures converts to the plain function pointer type Cell, so a cell can use
// only its two arguments.
#define CELL [](HpRunState& run, const Corner& c)
// For a chain that goes straight on along an axis: the next piece of the outline continues the
// same edge and needs no point here.
#define NONE [](HpRunState&, const Corner&) {}

// Round pen; rows the incoming class E, NE, N, NW, W, SW, S, SE, columns the
// outgoing one in the same order.
const Cell kRound[8][8] = {
    {NONE, CELL { Arc(run, c, c.sOut); }, CELL { Arc(run, c, 90); }, CELL { Arc(run, c, 180 - c.sOut); },
     CELL { Arc(run, c, 180); },
     CELL {
       HpPoint p = HpSegAtY(c.S2, c.V.y - c.w);
       Pt(run, p.x < c.S2.x2 ? End2(c) : p);
     },
     CELL { Pt(run, {c.V.x - c.w, c.V.y - c.w}); }, CELL { Pt(run, HpSegAtY(c.S2, c.V.y - c.w)); }},
    {CELL { Pt(run, HpSegAtY(c.S1, c.V.y - c.w)); },
     CELL {
       if (c.bend == 1) Pt(run, X(c));
       else if (c.bend == 2) Arc(run, c, c.t);
     },
     CELL { Arc(run, c, 90 - c.sIn); }, CELL { Arc(run, c, c.t); }, CELL { Arc(run, c, c.t); },
     CELL {
       if (c.bend == 0) Arc(run, c, 180);
       else if (c.bend == 1) Arc(run, c, c.t);
       else {
         // A sharp right turn that runs almost back along the incoming segment. The moved lines
         // may then cross far away, so a crossing below the end of the outgoing segment is
         // replaced by that end.
         HpPoint p = X(c);
         Pt(run, p.y < c.S2.y2 ? End2(c) : p);
       }
     },
     CELL { Pt(run, HpSegAtX(c.S1, c.V.x - c.w)); }, CELL { Pt(run, X(c)); }},
    {CELL { Pt(run, {c.V.x + c.w, c.V.y - c.w}); }, CELL { Pt(run, HpSegAtX(c.S2, c.V.x + c.w)); }, NONE,
     CELL { Arc(run, c, 90 - c.sOut); }, CELL { Arc(run, c, 90); }, CELL { Arc(run, c, 90 + c.sOut); }, CELL { Arc(run, c, 180); },
     CELL {
       HpPoint p = HpSegAtX(c.S2, c.V.x + c.w);
       Pt(run, c.S2.x2 < p.x ? End2(c) : p);
     }},
    {CELL {
       HpPoint p = HpSegAtY(c.S1, c.V.y - c.w);
       Pt(run, c.S1.x1 < p.x ? HpPoint{c.S1.x2, c.V.y - c.w} : p);
     },
     CELL { Pt(run, X(c)); }, CELL { Pt(run, HpSegAtX(c.S1, c.V.x + c.w)); },
     CELL {
       if (c.bend == 1) Arc(run, c, c.t);
       else if (c.bend == 2) Pt(run, X(c));
     },
     CELL { Arc(run, c, c.sIn); }, CELL { Arc(run, c, c.t); }, CELL { Arc(run, c, 90 + c.sIn); },
     CELL {
       if (c.bend == 0) Arc(run, c, 180);
       else if (c.bend == 2) Arc(run, c, c.t);
       else {
         // The same limit for NW to SE: the outgoing segment descends, so a crossing lower than
         // its end lies beyond it.
         HpPoint p = X(c);
         Pt(run, p.y < c.S2.y2 ? End2(c) : p);
       }
     }},
    {CELL { Arc(run, c, 180); },
     CELL {
       HpPoint p = HpSegAtY(c.S2, c.V.y + c.w);
       Pt(run, p.x < c.S1.x2 ? End1(c) : p);
     },
     CELL { Pt(run, {c.V.x + c.w, c.V.y + c.w}); }, CELL { Pt(run, HpSegAtY(c.S2, c.V.y + c.w)); }, NONE,
     CELL { Arc(run, c, c.sOut); }, CELL { Arc(run, c, 90); }, CELL { Arc(run, c, 180 - c.sOut); }},
    {CELL { Arc(run, c, 180 - c.sIn); },
     CELL {
       if (c.bend == 0) Arc(run, c, 180);
       else if (c.bend == 1) Arc(run, c, c.t);
       else {
         // Here the outgoing segment climbs, so the comparison is the other way round: a crossing
         // above its end is too far.
         HpPoint p = X(c);
         Pt(run, c.S2.y2 < p.y ? End2(c) : p);
       }
     },
     CELL {
       HpPoint p = HpSegAtX(c.S1, c.V.x + c.w);
       if (c.S1.y1 < p.y) p.y = c.S1.y1;
       Pt(run, p);
     },
     CELL { Pt(run, X(c)); }, CELL { Pt(run, HpSegAtY(c.S1, c.V.y + c.w)); },
     CELL {
       if (c.bend == 1) Pt(run, X(c));
       else if (c.bend == 2) Arc(run, c, c.t);
     },
     CELL { Arc(run, c, 90 - c.sIn); }, CELL { Arc(run, c, c.t); }},
    {CELL { Arc(run, c, 90); }, CELL { Arc(run, c, 90 + c.sOut); }, CELL { Arc(run, c, 180); },
     CELL {
       HpPoint p = HpSegAtX(c.S2, c.V.x - c.w);
       Pt(run, c.V.x - c.w < c.S2.x2 ? End2(c) : p);
     },
     CELL { Pt(run, {c.V.x - c.w, c.V.y + c.w}); }, CELL { Pt(run, HpSegAtX(c.S2, c.V.x - c.w)); }, NONE,
     CELL { Arc(run, c, 90 - c.sOut); }},
    {CELL { Arc(run, c, c.sIn); }, CELL { Arc(run, c, c.t); }, CELL { Arc(run, c, 90 + c.sIn); },
     CELL {
       if (c.bend == 0) Arc(run, c, 180);
       else if (c.bend == 2) Arc(run, c, c.t);
       else {
         HpPoint p = X(c);
         Pt(run, c.S1.y1 < p.y ? End2(c) : p);
       }
     },
     CELL {
       HpPoint p = HpSegAtY(c.S1, c.V.y + c.w);
       if (p.x < c.S1.x1) p.x = c.S1.x1;
       Pt(run, p);
     },
     CELL { Pt(run, X(c)); }, CELL { Pt(run, HpSegAtX(c.S1, c.V.x - c.w)); },
     CELL {
       if (c.bend == 1) Arc(run, c, c.t);
       else if (c.bend == 2) Pt(run, X(c));
     }},
};

// Square pen, in the same order.
const Cell kSquare[8][8] = {
    {NONE, CELL { C(run, c, 1); }, CELL { C(run, c, 1); }, CELL { C(run, c, 1), C(run, c, 2); }, CELL { C(run, c, 1), C(run, c, 2); },
     CELL {
       if (c.V.y - c.w < c.B.y + c.w) Pt(run, {c.B.x - c.w, c.V.y - c.w});
       else Pt(run, HpSegAtY(Out(run, c, 3), c.V.y));
     },
     CELL { C(run, c, 4); }, CELL { C(run, c, 4); }},
    {CELL { C(run, c, 1); },
     CELL {
       if (c.bend != 0) C(run, c, 1);
     },
     CELL { C(run, c, 1); }, CELL { C(run, c, 1), C(run, c, 2); }, CELL { C(run, c, 1), C(run, c, 2); },
     CELL {
       if (c.bend != 2) {
         // A left turn or an exact turn back goes round three corners of the pen: with the vertex
         // at (0,0) and w 100, these are (100,-100), (100,100) and (-100,100).
         C(run, c, 1), C(run, c, 2), C(run, c, 3);
         return;
       }
       HpPoint p = HpLineCross(In(run, c, 1), Out(run, c, 3));
       Pt(run, p.y < c.B.y + c.w ? HpSegAtX(Out(run, c, 3), c.V.x + c.w) : p);
     },
     CELL {
       HpPoint p = HpSegAtX(In(run, c, 1), c.V.x - c.w);
       if (p.x < c.A.x + c.w) p.y = c.A.y - c.w;
       Pt(run, p);
     },
     CELL {
       HpPoint p = HpLineCross(In(run, c, 1), Out(run, c, 4));
       Pt(run, c.B.x - c.w < p.x ? HpSegAtY(In(run, c, 1), c.B.y - c.w) : p);
     }},
    {CELL { C(run, c, 1); }, CELL { C(run, c, 1); }, NONE, CELL { C(run, c, 2); }, CELL { C(run, c, 2); },
     CELL { C(run, c, 2), C(run, c, 3); }, CELL { C(run, c, 2), C(run, c, 3); },
     CELL {
       HpPoint p = HpSegAtX(Out(run, c, 4), c.V.x + c.w);
       if (p.y < c.B.y - c.w) p.y = c.B.y - c.w;
       Pt(run, p);
     }},
    {CELL {
       HpPoint p = HpSegAtY(In(run, c, 2), c.V.y - c.w);
       Pt(run, c.A.x + c.w < p.x ? HpPoint{c.A.x + c.w, c.V.y - c.w} : p);
     },
     CELL { Pt(run, HpLineCross(In(run, c, 2), Out(run, c, 1))); }, CELL { C(run, c, 2); },
     CELL {
       if (c.bend != 0) C(run, c, 2);
     },
     CELL { C(run, c, 2); }, CELL { C(run, c, 2), C(run, c, 3); }, CELL { C(run, c, 2), C(run, c, 3); },
     CELL {
       if (c.bend == 1) Pt(run, HpLineCross(In(run, c, 2), Out(run, c, 4)));
       else if (c.bend == 2) C(run, c, 2), C(run, c, 3);
     }},
    {CELL { C(run, c, 3), C(run, c, 4); }, CELL { Pt(run, HpSegAtY(Out(run, c, 1), c.V.y + c.w)); }, CELL { C(run, c, 2); },
     CELL { C(run, c, 2); }, NONE, CELL { C(run, c, 3); }, CELL { C(run, c, 3); }, CELL { C(run, c, 3), C(run, c, 4); }},
    {CELL { C(run, c, 3), C(run, c, 4); },
     CELL {
       if (c.bend == 2) Pt(run, HpLineCross(In(run, c, 3), Out(run, c, 1)));
       else C(run, c, 3), C(run, c, 4), C(run, c, 1);
     },
     CELL { Pt(run, HpSegAtX(In(run, c, 3), c.V.x + c.w)); }, CELL { Pt(run, HpLineCross(In(run, c, 3), Out(run, c, 2))); },
     CELL { C(run, c, 3); },
     CELL {
       if (c.bend != 0) C(run, c, 3);
     },
     CELL { C(run, c, 3); }, CELL { C(run, c, 3), C(run, c, 4); }},
    {CELL { C(run, c, 4); }, CELL { C(run, c, 4), C(run, c, 1); }, CELL { C(run, c, 4), C(run, c, 1); },
     CELL { Pt(run, HpSegAtX(Out(run, c, 4), c.V.x - c.w)); }, CELL { C(run, c, 3); }, CELL { C(run, c, 3); }, NONE,
     CELL { C(run, c, 4); }},
    {CELL { C(run, c, 4); }, CELL { C(run, c, 4), C(run, c, 1); }, CELL { C(run, c, 4), C(run, c, 1); },
     CELL {
       if (c.bend == 1) Pt(run, HpLineCross(In(run, c, 4), Out(run, c, 2)));
       else if (c.bend == 2) C(run, c, 4), C(run, c, 1), C(run, c, 2);
     },
     CELL { Pt(run, HpSegAtY(In(run, c, 4), c.V.y + c.w)); }, CELL { Pt(run, HpLineCross(In(run, c, 4), Out(run, c, 3))); },
     CELL { C(run, c, 4); },
     CELL {
       if (c.bend != 0) C(run, c, 4);
     }},
};

#undef CELL
#undef NONE

// Reads points i - 1 to i + 1 and does not check them against hpPolyLast, so the first and last
// points of a chain must not be passed.
Corner At(HpRunState& run, int i) {
  const HpRunState& r = run;
  Corner c{};
  c.i = i;
  c.V = r.hpPoly[i];
  c.A = r.hpPoly[i - 1];
  c.B = r.hpPoly[i + 1];
  // The moved segments use hpHalfOff but the cells measure from the vertex with hpHalfX. The two
  // must be equal for arcs and points to meet the edges; HpSizeSelect sets them so.
  c.w = r.hpHalfX;
  c.S1 = HpOffsetSeg(run, 0, i - 1);
  c.S2 = HpOffsetSeg(run, 0, i);
  c.sIn = HpSegSlope(run, i - 1);
  c.sOut = HpSegSlope(run, i);
  c.t = HpSegTurn(run, i);
  c.bend = HpSegBend(run, i);
  return c;
}

// Classes count from 1 and table indexes from 0. For a round pen, NE then E picks row 1, column 0:
// coming from (-1000,-1000) to (0,0) with w 100, the moved incoming line ends at (70,-70), and its
// point at y = -100 is (40,-100).
void Apply(HpRunState& run, const Cell (&table)[8][8], int i) {
  const Corner c = At(run, i);
  const int d1 = HpSegDir(HpBufferSeg(run, i - 1));
  const int d2 = HpSegDir(HpBufferSeg(run, i));
  table[d1 - 1][d2 - 1](run, c);
}

}  // namespace

// The test in x comes first, so a segment of no length is class 3, as is (0,0) to (4,3). What
// remains for the slanted classes differs by at least 5 units in both x and y.
int HpSegDir(const HpSeg& s) {
  if (std::llabs(static_cast<int64_t>(s.x1) - s.x2) < 5) return s.y1 <= s.y2 ? 3 : 7;
  if (std::llabs(static_cast<int64_t>(s.y1) - s.y2) < 5) return s.x1 <= s.x2 ? 1 : 5;
  if (s.x1 > s.x2) return s.y1 <= s.y2 ? 4 : 6;
  return s.y1 <= s.y2 ? 2 : 8;
}

// Needs k + 1 to be a valid index too; there is no range check.
HpSeg HpBufferSeg(HpRunState& run, int k) {
  const HpPoint* p = run.hpPoly;
  return {p[k].x, p[k].y, p[k + 1].x, p[k + 1].y};
}

// Along an axis the whole shift goes into one coordinate, even if the ends differ by a few units.
// Otherwise it is split at right angles to the segment: (0,0) to (3000,4000) with w 100 moves by
// (80,-60) for side 0 and (-80,60) for side 1.
HpSeg HpOffsetSeg(HpRunState& run, int side, int k) {
  HpSeg s = HpBufferSeg(run, k);
  const int32_t w = run.hpHalfOff;
  const int sign = side == 0 ? 1 : -1;
  int32_t mx = 0, my = 0;
  switch (HpSegDir(s)) {
    case 1: my = -w; break;
    case 5: my = w; break;
    case 3: mx = w; break;
    case 7: mx = -w; break;
    default: {
      const double dx = (static_cast<double>(s.x2) - s.x1) / kUnitsPerMm;
      const double dy = (static_cast<double>(s.y2) - s.y1) / kUnitsPerMm;
      // Cannot be 0, because segments of no length have been taken by class 3 above.
      const double len = std::sqrt(dx * dx + dy * dy);
      const auto ax = static_cast<int32_t>(std::fabs(dy) * w / len);
      const auto ay = static_cast<int32_t>(std::fabs(dx) * w / len);
      const bool east = s.x2 > s.x1, north = s.y2 >= s.y1;
      mx = north ? ax : -ax;  // NE, NW: +x; SW, SE: -x
      // Comes down to -ay for a segment going east and +ay for one going west, which is the
      // right-hand side in all four slanted classes.
      my = east == north ? (north ? -ay : ay) : (north ? ay : -ay);
      break;
    }
  }
  mx *= sign;
  my *= sign;
  return {s.x1 + mx, s.y1 + my, s.x2 + mx, s.y2 + my};
}

void HpPenCornerPoint(HpRunState& run, int k, int i) {
  const HpRunState& r = run;
  const HpPoint p = r.hpPoly[i];
  const int32_t w = r.hpHalfX;
  // Corners run counter-clockwise from the lower right, so consecutive numbers trace the square in
  // the direction of the outline.
  static constexpr int kSx[] = {1, 1, -1, -1}, kSy[] = {-1, 1, 1, -1};
  HpPA(run, p.x + kSx[k - 1] * w, p.y + kSy[k - 1] * w);
}

HpSeg HpShiftSeg(HpRunState& run, int type, int k) {
  HpSeg s = HpBufferSeg(run, k);
  const int32_t w = run.hpHalfX;
  // This numbering differs from the corner numbers of HpPenCornerPoint: type 3 shifts by (-w,-w),
  // which is corner 4 there, and type 4 is corner 3.
  static constexpr int kSx[] = {1, 1, -1, -1}, kSy[] = {-1, 1, -1, 1};
  const int32_t mx = kSx[type - 1] * w, my = kSy[type - 1] * w;
  return {s.x1 + mx, s.y1 + my, s.x2 + mx, s.y2 + my};
}

// Takes the whole line, not just the stretch between the ends: on (0,0) to (100,50), x = 300 gives
// y = 150. Cells that need a limit apply it themselves. An upright segment has no single y, so its
// first one is used.
HpPoint HpSegAtX(const HpSeg& s, int32_t x) {
  if (s.x2 == s.x1) return {x, s.y1};
  return {x, Limit(s.y1 + (static_cast<double>(x) - s.x1) * SegSlope(s))};
}

// The counterpart for a given y. A level segment would divide by zero and returns its first x
// instead.
HpPoint HpSegAtY(const HpSeg& s, int32_t y) {
  if (s.y2 == s.y1) return {s.x1, y};
  const double inv = (static_cast<double>(s.x2) - s.x1) / (static_cast<double>(s.y2) - s.y1);
  return {Limit(s.x1 + (static_cast<double>(y) - s.y1) * inv), y};
}

// Crosses the two endless lines, so the result may lie outside both segments: (0,0) to (10,10) and
// (0,10) to (10,0) have slopes 1 and -1 and give (5,5).
HpPoint HpLineCross(const HpSeg& s1, const HpSeg& s2) {
  const double c = SegSlope(s1), f = SegSlope(s2);
  // With nearly equal slopes the division would throw the point far off or fail, so an end point
  // is chosen instead.
  if (std::fabs(c - f) < 0.01) return HpLineCrossLow(s1, s2);
  const double x = ((s2.y1 - f * s2.x1) - (s1.y1 - c * s1.x1)) / (c - f);
  const double y = s1.y1 + c * (x - s1.x1);
  return {Limit(x), Limit(y)};
}

// Finds the lowest of the four ends and returns the other end of the same segment: with y values
// 0, 10, 5 and 20 that is the second end of s1. On a tie the earlier end counts as lowest.
HpPoint HpLineCrossLow(const HpSeg& s1, const HpSeg& s2) {
  const int32_t ys[] = {s1.y1, s1.y2, s2.y1, s2.y2};
  int low = 0;
  for (int k = 1; k < 4; ++k)
    if (ys[k] < ys[low]) low = k;
  switch (low) {
    case 0: return {s1.x2, s1.y2};
    case 1: return {s1.x1, s1.y1};
    case 2: return {s2.x2, s2.y2};
    default: return {s2.x1, s2.y1};
  }
}

// May append nothing, when the chain goes straight on. Arcs change hpArcSweep, so its earlier
// value is lost.
void HpRoundCorner(HpRunState& run, int i) { Apply(run, kRound, i); }
// Uses PA moves only and leaves hpArcSweep alone.
void HpSquareCorner(HpRunState& run, int i) { Apply(run, kSquare, i); }
