// Rotations and mirrors of points: the placement rules of parts, pins, texts
// and symbol points.
//
// NOTES ON THE DESIGN
// (1) Placement mirrors first and rotates second; the inverse rotates back
//     first and mirrors last, so Inv(Place(p, f), f) == p up to rounding.
// (2) Negations go through 64 bits so that the most negative coordinate does
//     not overflow.
#include "core/base/geometry/rotation.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"

namespace {

int32_t Neg(int32_t v) { return static_cast<int32_t>(-int64_t{v}); }

FmtXY Mirror(FmtXY p, PlaceFlags f) {
  if (f & kPlaceMirrorX) p.x = Neg(p.x);
  if (f & kPlaceMirrorY) p.y = Neg(p.y);
  return p;
}

}  // namespace

FmtXY RotationAtGenten(int32_t x, int32_t y, double degrees) {
  if (degrees == 0) return FmtXY{x, y};
  double t = degrees * kGeoDegToRad;
  double c = std::cos(t), s = std::sin(t);
  return FmtXY{dtol(x * c - y * s), dtol(x * s + y * c)};
}

FmtXY RotationAtGenten2(int32_t x, int32_t y, int32_t degrees) {
  int64_t t = degrees;
  if (t < 0)
    t += 360;
  else if (t > 359)
    t -= 360;
  switch (t) {
    case 0: return FmtXY{x, y};
    case 90: return FmtXY{Neg(y), x};
    case 180: return FmtXY{Neg(x), Neg(y)};
    case 270: return FmtXY{y, Neg(x)};
    default: return RotationAtGenten(x, y, double(t));
  }
}

FmtXY PointRotation(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t degrees) {
  FmtXY d = PointOffset(x, y, Neg(cx), Neg(cy));
  FmtXY r = RotationAtGenten2(d.x, d.y, degrees);
  return PointOffset(r.x, r.y, cx, cy);
}

FmtXY PointRotation2(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees) {
  FmtXY d = PointOffset(x, y, Neg(cx), Neg(cy));
  FmtXY r = RotationAtGenten(d.x, d.y, degrees);
  return PointOffset(r.x, r.y, cx, cy);
}

FmtXY MrrAndRotAtGenten(int32_t x, int32_t y, PlaceFlags f) {
  FmtXY p = Mirror(FmtXY{x, y}, f);
  int32_t angle = PlaceRotation(f);
  return angle == 0 ? p : RotationAtGenten(p.x, p.y, angle / 1000.0);
}

FmtXY MrrAndRotAtGentenInv(int32_t x, int32_t y, PlaceFlags f) {
  return Mirror(RotationAtGenten(x, y, -(PlaceRotation(f) / 1000.0)), f);
}

FmtXY MrrAndRotAtPoint(int32_t bx, int32_t by, int32_t x, int32_t y, PlaceFlags from, PlaceFlags to) {
  FmtXY d = PointOffset(x, y, Neg(bx), Neg(by));
  FmtXY local = MrrAndRotAtGentenInv(d.x, d.y, from);
  FmtXY placed = MrrAndRotAtGenten(local.x, local.y, to);
  return PointOffset(placed.x, placed.y, bx, by);
}

FmtXY SymPointMove(int32_t bx, int32_t by, int32_t x, int32_t y, int32_t dx, int32_t dy, PlaceFlags from,
                   PlaceFlags to) {
  FmtXY p = MrrAndRotAtPoint(bx, by, x, y, from, to);
  return PointOffset(p.x, p.y, dx, dy);
}

void sym_mir_rot(uint32_t mirror, int32_t angle, int32_t bx, int32_t by, int32_t* x, int32_t* y) {
  int32_t mx = (mirror & 0xFFFF) ? Neg(*x) : *x;
  FmtXY r = RotationAtGenten(mx, *y, angle / 1000.0);
  FmtXY p = PointOffset(r.x, r.y, bx, by);
  *x = p.x;
  *y = p.y;
}
