// Plotted chains and arcs (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A chain longer than the buffer is written in pieces; each later piece
//     starts again at the last point of the piece before, so the segment
//     joining two pieces is drawn.
#include "editor/plot/hp_chains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "editor/plot/hp_corners.h"

namespace {

// Degrees per radian, 180 / pi.
constexpr double kDeg = 57.29577952;

int Flush(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set) {
  return HpWrite(run, file, owner, set, run.hpCmd);
}

// Direction of a point from the centre in degrees, from 90 up to but not including 450: (0,10)
// gives 90, (-10,0) 180, (0,-10) 270, (10,0) 360 and (10,10) 405. HpArcElem needs only
// differences, so the unusual start of the range does no harm as long as both ends use it.
double EndAngle(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  const double dx = static_cast<double>(x) - cx, dy = static_cast<double>(y) - cy;
  if (dx == 0) return dy > 0 ? 90.0 : 270.0;
  return std::atan(dy / dx) * kDeg + (dx > 0 ? 360.0 : 180.0);
}

// p moved by h along the ray from the centre (outward for h > 0).
HpPoint Radial(int32_t cx, int32_t cy, int32_t x, int32_t y, double h) {
  const double dx = static_cast<double>(x) - cx, dy = static_cast<double>(y) - cy;
  const double r = std::hypot(dx, dy);
  // A point on the centre has no direction; it is returned unmoved instead of dividing by zero.
  if (r == 0) return {x, y};
  return {static_cast<int32_t>(std::lround(x + dx / r * h)), static_cast<int32_t>(std::lround(y + dy / r * h))};
}

// Half turn about a centreline end, taking the pen from one edge of the wide line to the other.
// The pen must already stand on an edge. With hpMirror 1 or 2 the sign changes, as one mirroring
// reverses the turn. The text is returned, not appended, but hpXText and hpYText are overwritten.
std::string CapText(HpRunState& run, int32_t x, int32_t y) {
  HpRunState& r = run;
  HpPointText(run, x, y);
  char buf[96];
  std::snprintf(buf, sizeof buf, "AA%s,%s,%.2f,5;", r.hpXText.c_str(), r.hpYText.c_str(),
                r.hpMirror == 1 || r.hpMirror == 2 ? -180.0 : 180.0);
  return buf;
}

}  // namespace

std::string HpPenWidthText(HpRunState& run) {
  char buf[64];
  // The full width is twice the half width, in millimetres after scaling.
  std::snprintf(buf, sizeof buf, "%f", 2.0 * run.hpHalfX / kUnitsPerMm * run.hpScale);
  std::string w = buf;
  while (!w.empty() && w.back() == '0') w.pop_back();
  // The point stops the loop above from eating zeros of the whole part: "10.000000" becomes "10."
  // and then "10", and "0.250000" becomes "0.25".
  if (!w.empty() && w.back() == '.') w.pop_back();
  return "PW" + (w.empty() ? std::string("0") : w);
}

// Collects a chain point by point; more is 0 for the last point. hpPolyLast is the index of the
// newest point, so -1 means an empty buffer.
int HpPolyAdd(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y, int more) {
  HpRunState& r = run;
  r.hpPoly[++r.hpPolyLast] = {x, y};
  if (more != 0 && r.hpPolyLast < kHpPolyPoints - 1) return 1;
  // Copied before the write because HpPolyWide leaves the buffer reversed, and the last slot would
  // then hold the first point.
  const HpPoint last = r.hpPoly[r.hpPolyLast];
  const int ok = r.hpHalfX == 0 ? HpPolyThin(run, file, owner, set) : HpPolyWide(run, file, owner, set);
  if (!ok) return 0;
  r.hpPolyLast = -1;
  if (more != 0) r.hpPoly[++r.hpPolyLast] = last;  // see note (1)
  return 1;
}

int HpPolyThin(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set) {
  HpRunState& r = run;
  for (int i = 0; i <= r.hpPolyLast; ++i) {
    HpPA(run, r.hpPoly[i].x, r.hpPoly[i].y);
    // The pen goes down only after the move to the first point, so the way there is not drawn.
    if (i == 0) r.hpCmd += set.format == 1 ? "PW0.0LA1,4PD;" : "PD;";
    // Writing after every sixth point keeps the command text short. A chain of 13 points goes out
    // after points 6 and 12, and the last one with the pen-up.
    if ((i + 1) % 6 == 0 && !Flush(run, file, owner, set)) return 0;
  }
  r.hpCmd += "PU;";
  return Flush(run, file, owner, set);
}

int HpPolyWidePW(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set) {
  HpRunState& r = run;
  for (int i = 0; i <= r.hpPolyLast; ++i) {
    HpPA(run, r.hpPoly[i].x, r.hpPoly[i].y);
    // LA1 sets the line ends: 2 is square, 4 is round. A nonzero hpHalfY marks the square pen.
    if (i == 0) r.hpCmd += HpPenWidthText(run) + (r.hpHalfY != 0 ? "LA1,2PD;" : "LA1,4PD;");
    if ((i + 1) % 6 == 0 && !Flush(run, file, owner, set)) return 0;
  }
  r.hpCmd += "PU;";
  return Flush(run, file, owner, set);
}

void HpPolyReverse(HpRunState& run) {
  HpRunState& r = run;
  std::reverse(r.hpPoly, r.hpPoly + r.hpPolyLast + 1);
}

void HpPolyRoundBegin(HpRunState& run) {
  const HpSeg s = HpOffsetSeg(run, 0, 0);
  HpPA(run, s.x1, s.y1);
}

void HpPolyRoundEnd(HpRunState& run) {
  HpRunState& r = run;
  const int last = r.hpPolyLast;
  const HpSeg s = HpOffsetSeg(run, 0, last - 1);
  // HpAA takes its sweep from hpArcSweep, so the half turn must be set before the call.
  r.hpArcSweep = 180.0;
  HpAA(run, s.x2, s.y2, r.hpPoly[last].x, r.hpPoly[last].y, 0);
}

void HpPolySquareBegin(HpRunState& run) {
  // Indexed by the first segment's direction less one, so HpSegDir must give 1 to 8; direction 3,
  // for example, starts at corner 1.
  static constexpr int kCorner[] = {4, 1, 1, 2, 2, 3, 3, 4};
  HpPenCornerPoint(run, kCorner[HpSegDir(HpBufferSeg(run, 0)) - 1], 0);
}

void HpPolySquareEnd(HpRunState& run) {
  // Corners to pass at the chain's end, by direction. Odd directions take two and even ones three;
  // 0 is an empty slot.
  static constexpr int kCorners[8][3] = {{1, 2, 0}, {1, 2, 3}, {2, 3, 0}, {2, 3, 4},
                                         {3, 4, 0}, {3, 4, 1}, {4, 1, 0}, {4, 1, 2}};
  const int last = run.hpPolyLast;
  for (int k : kCorners[HpSegDir(HpBufferSeg(run, last - 1)) - 1])
    if (k) HpPenCornerPoint(run, k, last);
}

int HpPolyWide(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set) {
  HpRunState& r = run;
  if (set.format == 1) return HpPolyWidePW(run, file, owner, set);
  if (r.hpPolyLast < 1) return HpPolyThin(run, file, owner, set);  // a lone point has no outline
  const bool square = r.hpHalfY != 0;
  if (square)
    HpPolySquareBegin(run);
  else
    HpPolyRoundBegin(run);
  r.hpCmd += "PD;";
  // The outline goes up one side, round the end, and back along the other side of the reversed
  // buffer. For points A, B, C the first round takes the corner at B and the end at C, the second
  // B again and the end at A, which closes the figure.
  for (int side = 0; side < 2; ++side) {
    if (side == 1) HpPolyReverse(run);
    for (int i = 1; i < r.hpPolyLast; ++i) {
      if (square)
        HpSquareCorner(run, i);
      else
        HpRoundCorner(run, i);
      if (!Flush(run, file, owner, set)) return 0;
    }
    if (square)
      HpPolySquareEnd(run);
    else
      HpPolyRoundEnd(run);
    if (!square && !Flush(run, file, owner, set)) return 0;
  }
  r.hpCmd += "PU;";
  return Flush(run, file, owner, set);
}

// Takes no end point: the extent comes from hpArcSweep, which HpArcElem sets beforehand.
int HpArcWidePW(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t cx, int32_t cy,
                int32_t sx, int32_t sy) {
  HpRunState& r = run;
  HpPA(run, sx, sy);
  r.hpCmd += HpPenWidthText(run) + (r.hpHalfY != 0 ? "LA1,2PD;" : "LA1,4PD;");
  const std::string sweep = HpSweepText(run, "360");
  const int chord = HpChordAngle(run, std::hypot(static_cast<double>(sx) - cx, static_cast<double>(sy) - cy));
  // Kept right before its use, because the centre's text shares hpXText and hpYText with other
  // points.
  HpPointText(run, cx, cy);
  r.hpCmd += "AA" + r.hpXText + "," + r.hpYText + "," + sweep + "," + std::to_string(chord) + ";PU;";
  return Flush(run, file, owner, set);
}

// Draws the outer edge from start to end, a cap about the end, the inner edge back and a cap about
// the start. With radius 100 and half width 10 the edges lie at 110 and 90.
int HpArcOutline(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t cx, int32_t cy,
                 int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  HpRunState& r = run;
  const double radius = std::hypot(static_cast<double>(sx) - cx, static_cast<double>(sy) - cy);
  const int32_t h = r.hpHalfX;
  const HpPoint outer = Radial(cx, cy, sx, sy, h);
  HpPA(run, outer.x, outer.y);
  r.hpCmd += "PD;";
  HpAA(run, outer.x, outer.y, cx, cy, 0);
  if (!Flush(run, file, owner, set)) return 0;
  r.hpCmd = CapText(run, ex, ey);
  // Where the inner edge would be within 5 units of the centre it is left out: radius 12 and half
  // width 10 leave 2, so the second cap follows the first directly.
  if (std::fabs(radius - h) > 5) {
    const HpPoint inner = Radial(cx, cy, ex, ey, -h);
    // HpAA kept the outer sweep negated under mirroring and negates again.
    if (r.hpMirror == 0) r.hpArcSweep = -r.hpArcSweep;
    HpAA(run, inner.x, inner.y, cx, cy, 0);
  }
  if (!Flush(run, file, owner, set)) return 0;
  r.hpCmd = CapText(run, sx, sy) + "PU;";
  return Flush(run, file, owner, set);
}

int HpArcElem(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const HpArc& arc) {
  HpRunState& r = run;
  int32_t sx = arc.x1, sy = arc.y1, ex = arc.x2, ey = arc.y2;
  // After the exchange the arc runs counterclockwise from its new start, which the sweep below
  // takes for granted.
  if (arc.kind == 1313) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  // Works on the local copies and can move them, so the angles are taken afterwards.
  OutArcFitEnds(arc.cx, arc.cy, &sx, &sy, &ex, &ey);
  const double a1 = EndAngle(arc.cx, arc.cy, sx, sy);
  const double a2 = EndAngle(arc.cx, arc.cy, ex, ey);
  // Always positive. From 180 to 405 it is 225; from 405 to 180 it is 360 - 405 + 180 = 135. Equal
  // angles give 360, a full circle.
  r.hpArcSweep = a1 < a2 ? a2 - a1 : 360.0 - a1 + a2;
  // Tested before the thin case, so format 1 also sends arcs of zero width through the pen-width
  // command.
  if (set.format == 1) return HpArcWidePW(run, file, owner, set, arc.cx, arc.cy, sx, sy);
  if (r.hpHalfX == 0) {
    HpAA(run, sx, sy, arc.cx, arc.cy, 1);
    return Flush(run, file, owner, set);
  }
  return HpArcOutline(run, file, owner, set, arc.cx, arc.cy, sx, sy, ex, ey);
}
