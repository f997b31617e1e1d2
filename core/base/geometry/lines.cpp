// Lines in coefficient form, points along a direction and vector directions.
//
// NOTES ON THE DESIGN
// (1) Chokusen's normal form is what every line function builds on: horizontal
//     and vertical lines are scaled to a unit normal, all others keep the
//     normal (y2 - y1, x1 - x2) oriented so that a >= 0. Callers compare the
//     coefficients of lines made this way, so the form must not change.
// (2) Intermediate results are doubles; coordinates come back through dtol.
#include "core/base/geometry/lines.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"

int Chokusen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b, double* c) {
  double la = double(y2) - y1, lb = double(x1) - x2;
  double lc = -(x1 * la + y1 * lb);
  if (la == 0 && lb == 0) {
    *a = *b = *c = 0;
    return 0;
  }
  if (la == 0) {
    lc /= lb;
    lb = 1;
  } else if (lb == 0) {
    lc /= la;
    la = 1;
  }
  if (la < 0) {
    la = -la;
    lb = -lb;
    lc = -lc;
  }
  *a = la;
  *b = lb;
  *c = lc;
  return 1;
}

int ChokkouSenF(double px, double py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b,
                double* c) {
  double a0, b0, c0;
  if (!Chokusen(x1, y1, x2, y2, &a0, &b0, &c0)) {
    *a = *b = *c = 0;
    return 0;
  }
  *a = b0;
  *b = -a0;
  *c = -(px * *a + py * *b);
  return 1;
}

int ChokkouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b,
               double* c) {
  return ChokkouSenF(px, py, x1, y1, x2, y2, a, b, c);
}

int HeikouSen(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* a, double* b,
              double* c) {
  double c0;
  if (!Chokusen(x1, y1, x2, y2, a, b, &c0)) {
    *c = 0;
    return 0;
  }
  *c = -(px * *a + py * *b);
  return 1;
}

double* XYfromPointF(double out[2], int32_t x1, int32_t y1, int32_t x2, int32_t y2, double d) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) {
    // No direction: the start point itself rather than a division by zero.
    out[0] = x1;
    out[1] = y1;
    return out;
  }
  out[0] = x1 + dx * d / len;
  out[1] = y1 + dy * d / len;
  return out;
}

FmtXY XYfromPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
  double p[2];
  XYfromPointF(p, x1, y1, x2, y2, d);
  return FmtXY{dtol(p[0]), dtol(p[1])};
}

FmtXY XYDistAngleRad(int32_t x, int32_t y, int32_t d, double radians) {
  return PointOffset(x, y, dtol(std::cos(radians) * d), dtol(std::sin(radians) * d));
}

FmtXY XYDistAngle(int32_t x, int32_t y, int32_t d, double degrees) {
  return XYDistAngleRad(x, y, d, degrees * kGeoPi / 180.0);
}

FmtXY Get_SimilarPoint(int flag_x, int flag_y, int32_t vx, int32_t vy, int32_t n, int32_t m, int32_t bx,
                       int32_t by) {
  if (m == 0) return FmtXY{bx, by};
  double sx = double(vx) * n / m, sy = double(vy) * n / m;
  return FmtXY{dtol(flag_x ? bx - sx : bx + sx), dtol(flag_y ? by - sy : by + sy)};
}
