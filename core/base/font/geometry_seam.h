// The few geometry services the font and the grids use, until they call the
// geometry kernel itself: its point type, its placement word, its rounding and
// its two rotations, with the kernel's formulas. Swap this header for the
// kernel's when both are in one tree.
#pragma once
#include <cmath>
#include <cstdint>

// A point passed and returned as one 64-bit value (x low, y high).
struct FmtXY {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(FmtXY) == 8);

// Placement word: bit 0 mirrors x, bit 1 mirrors y, bits 8-31 the
// counterclockwise rotation in thousandths of a degree (arithmetic shift).
using PlaceFlags = uint32_t;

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
