// The few geometry services the font and the grids use, until they call the
// geometry kernel itself: its rounding and its two rotations, with the
// kernel's formulas. The point type and the placement word are the kernel's own.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

namespace geo_seam {

// Halves away from zero, the one rounding rule of all coordinates.
inline int32_t Round(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// Counterclockwise rotation about (0, 0) by t degrees; the point unchanged at 0.
inline FmtXY Rotate(int32_t x, int32_t y, double t) {
  if (t == 0.0) return {x, y};
  double r = t * 0.0174532925199433;
  double c = std::cos(r), s = std::sin(r);
  return {Round(x * c - y * s), Round(x * s + y * c)};
}

// The rotation of a placement word in degrees.
inline double Degrees(PlaceFlags f) { return (static_cast<int32_t>(f) >> 8) / 1000.0; }

// Mirror by bits 0 and 1 first, then rotate by the word's angle.
inline FmtXY MirrorRotate(int32_t x, int32_t y, PlaceFlags f) {
  if (f & 1) x = -x;
  if (f & 2) y = -y;
  return Rotate(x, y, Degrees(f));
}

}  // namespace geo_seam
