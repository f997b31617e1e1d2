// Corner edits of figure lines and traces: drop, chamfer and fillet.
//
// NOTES ON THE DESIGN
// (1) A corner whose point lies within 9 units of the line through its far
//     ends is too straight: its fillet centre or chamfer would be meaningless.
// (2) Fillet tangent points are kept unrounded for the centre construction and
//     rounded only when written, so the centre lies on both perpendiculars.
#include "core/base/geometry/corner.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"

namespace {

bool IsEnd(int32_t x, int32_t y, const int32_t seg[4]) {
  return (seg[0] == x && seg[1] == y) || (seg[2] == x && seg[3] == y);
}

FmtXY FarEnd(int32_t x, int32_t y, const int32_t seg[4]) {
  return seg[0] == x && seg[1] == y ? FmtXY{seg[2], seg[3]} : FmtXY{seg[0], seg[1]};
}

int Refuse(int* status, int why) {
  if (status) *status = why;
  return 0;
}

// Status of a corner edit that cuts 'len' from P along both legs.
int CornerFits(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t len) {
  if (Distance(px, py, x1, y1, x2, y2) <= kGeoStraightCornerUnits) return kCornerTooStraight;
  if (Distance_Pnt_to_Pnt(px, py, x1, y1) <= len) return kCornerLeg1Short;
  if (Distance_Pnt_to_Pnt(px, py, x2, y2) <= len) return kCornerLeg2Short;
  return kCornerOk;
}

}  // namespace

int DropCorner(int32_t x, int32_t y, const int32_t seg1[4], const int32_t seg2[4], FmtXY out[2]) {
  if (!IsEnd(x, y, seg1) && !IsEnd(x, y, seg2)) return 0;
  out[0] = FarEnd(x, y, seg1);
  out[1] = FarEnd(x, y, seg2);
  return 1;
}

int ChamferCorner(int32_t x, int32_t y, int32_t d, const int32_t seg1[4], const int32_t seg2[4], FmtXY out[4]) {
  if (!IsEnd(x, y, seg1) && !IsEnd(x, y, seg2)) return 0;
  FmtXY f1 = FarEnd(x, y, seg1), f2 = FarEnd(x, y, seg2);
  if (d >= Distance_Pnt_to_Pnt(x, y, f1.x, f1.y) || d >= Distance_Pnt_to_Pnt(x, y, f2.x, f2.y)) return 0;
  out[0] = f1;
  out[1] = XYfromPoint(x, y, f1.x, f1.y, d);
  out[2] = XYfromPoint(x, y, f2.x, f2.y, d);
  out[3] = f2;
  return 1;
}

int calc_Chamfer(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, FmtXY* cut1,
                 FmtXY* cut2, int* status) {
  int why = CornerFits(px, py, x1, y1, x2, y2, d);
  if (why != kCornerOk) return Refuse(status, why);
  *cut1 = XYfromPoint(px, py, x1, y1, d);
  *cut2 = XYfromPoint(px, py, x2, y2, d);
  if (status) *status = kCornerOk;
  return 1;
}

int FilletCorner(int32_t x, int32_t y, int32_t d, const int32_t seg1[4], const int32_t seg2[4], FmtXY out[5]) {
  if (!IsEnd(x, y, seg1) && !IsEnd(x, y, seg2)) return 0;
  FmtXY f1 = FarEnd(x, y, seg1), f2 = FarEnd(x, y, seg2);
  FmtXY t1 = XYfromPoint(x, y, f1.x, f1.y, d), t2 = XYfromPoint(x, y, f2.x, f2.y, d);
  double a1, b1, c1, a2, b2, c2;
  ChokkouSen(t1.x, t1.y, x, y, f1.x, f1.y, &a1, &b1, &c1);
  ChokkouSen(t2.x, t2.y, x, y, f2.x, f2.y, &a2, &b2, &c2);
  out[0] = f1;
  out[1] = t1;
  out[2] = Kouten(a1, b1, c1, a2, b2, c2);
  out[3] = t2;
  out[4] = f2;
  return 1;
}

int calc_Fillet(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t R, FmtXY* centre,
                FmtXY* t1, FmtXY* t2, int* side, int* status) {
  if (Distance(px, py, x1, y1, x2, y2) <= kGeoStraightCornerUnits) return Refuse(status, kCornerTooStraight);
  double in = std::atan2(double(py) - y1, double(px) - x1);
  double out = std::atan2(double(y2) - py, double(x2) - px);
  double turn = out - in;
  if (turn <= -kGeoPi)
    turn += kGeoTwoPi;
  else if (turn >= kGeoPi)
    turn -= kGeoTwoPi;
  *side = turn > 0 ? 0 : 1;
  double half = (kGeoPi - std::fabs(turn)) / 2;
  double w = std::fabs(R / std::tan(half));
  // Truncated, but a length a rounding error short of a whole unit counts as
  // that unit: with the kernel's pi a right-angled corner gives 999.9999999
  // for R = 1000, and a 999 leg must still be refused.
  double wt = std::trunc(w + kGeoWholeUnitAllowance);
  if (Distance_Pnt_to_Pnt(px, py, x1, y1) < wt) return Refuse(status, kCornerLeg1Short);
  if (Distance_Pnt_to_Pnt(px, py, x2, y2) < wt) return Refuse(status, kCornerLeg2Short);
  double p1[2], p2[2];
  XYfromPointF(p1, px, py, x1, y1, w);
  XYfromPointF(p2, px, py, x2, y2, w);
  *t1 = FmtXY{dtol(p1[0]), dtol(p1[1])};
  *t2 = FmtXY{dtol(p2[0]), dtol(p2[1])};
  double a1, b1, c1, a2, b2, c2;
  ChokkouSenF(p1[0], p1[1], px, py, x1, y1, &a1, &b1, &c1);
  ChokkouSenF(p2[0], p2[1], px, py, x2, y2, &a2, &b2, &c2);
  *centre = Kouten(a1, b1, c1, a2, b2, c2);
  if (status) *status = kCornerOk;
  return 1;
}
