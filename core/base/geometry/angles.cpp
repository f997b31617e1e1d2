// Directions of vectors in degrees, radians and the 16-direction code.
//
// NOTES ON THE DESIGN
// (1) GetAngleRad returns the exact constants on the axes and on diagonals
//     that are straight to one part in a thousand, so that callers comparing
//     directions of axis and 45-degree segments get equal values.
#include <cmath>
#include <cstdlib>

#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"

double GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double t = std::atan2(double(y2) - y1, double(x2) - x1);
  if (t < 0) t += kGeoTwoPi;
  return t * 180.0 / kGeoPi;
}

double AngleDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return GetAngle(x1, y1, x2, y2); }

double GetAngleRad(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  if (dy == 0) return dx > 0 ? 0.0 : dx < 0 ? kGeoPi : -1.0;
  if (dx == 0) return dy > 0 ? kGeoHalfPi : 4.7123889803846915;
  if (std::fabs(1.0 - std::fabs(dx / dy)) < kGeoDiagonalRatioTolerance) {
    if (dx > 0) return dy > 0 ? 0.7853981633974485 : 5.49778714378214;
    return dy > 0 ? 2.3561944901923457 : 3.9269908169872423;
  }
  double t = std::atan2(dy, dx);
  return t < 0 ? t + kGeoTwoPi : t;
}

double ChokkouSenAngle(int side, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  double nx = side ? dy : -dy, ny = side ? -dx : dx;
  double a, b, c;
  if (!ChokkouSen(x2, y2, x1, y1, x2, y2, &a, &b, &c)) return 0;
  // The perpendicular line runs along (-b, a); it is turned to the side asked.
  double t = std::atan2(a, -b);
  if (-b * nx + a * ny < 0) t -= kGeoPi;
  while (t < -kGeoPi) t += kGeoTwoPi;
  return t;
}

int Get_AngleCode16(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (ax < 100) return dy < 0 ? 12 : 4;
  if (ay < 100) return dx < 0 ? 8 : 0;
  // Sector codes: rows |dy| < |dx|, =, >; columns right-up, left-up,
  // left-down, right-down.
  static constexpr int kCodes[3][4] = {{1, 7, 9, 15}, {2, 6, 10, 14}, {3, 5, 11, 13}};
  int row = ay < ax ? 0 : ay == ax ? 1 : 2;
  int col = dx > 0 ? (dy > 0 ? 0 : 3) : (dy > 0 ? 1 : 2);
  return kCodes[row][col];
}
