// Points, rectangles, the placement word and the constants of the integer
// plane geometry. One design unit is 1/100000 mm; coordinates are signed
// 32-bit integers with y pointing up (counterclockwise is positive).
#pragma once
#include <cstdint>

// Design units in one millimetre.
inline constexpr double kUnitsPerMm = 100000.0;

// A point passed and returned as one 64-bit value: x in the low 32 bits, y in
// the high 32 bits (the little-endian layout of this struct). Arrays of points
// that functions fill are arrays of FmtXY, i.e. (x, y) int pairs.
struct FmtXY {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(FmtXY) == 8);

// {minx, miny, maxx, maxy}.
struct MinMaxRect {
  int32_t minx;
  int32_t miny;
  int32_t maxx;
  int32_t maxy;
};
static_assert(sizeof(MinMaxRect) == 16);

// {left, top, right, bottom}; top is the larger y, bottom the smaller.
struct LtrbRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
static_assert(sizeof(LtrbRect) == 16);

// Placement word of a placed part, text or symbol point: bit 0 mirrors x, bit 1
// mirrors y, bits 8-31 hold the counterclockwise rotation in thousandths of a
// degree as a signed number (the word shifted right arithmetically by 8).
using PlaceFlags = uint32_t;
inline constexpr PlaceFlags kPlaceMirrorX = 0x1;
inline constexpr PlaceFlags kPlaceMirrorY = 0x2;
// The rotation of a placement word in thousandths of a degree.
constexpr int32_t PlaceRotation(PlaceFlags f) { return static_cast<int32_t>(f) >> 8; }
// A placement word of mirror bits and a rotation in thousandths of a degree.
constexpr PlaceFlags MakePlaceFlags(PlaceFlags mirror, int32_t rotation) {
  return (static_cast<PlaceFlags>(rotation) << 8) | (mirror & 0xFF);
}

// The kernel's own values of pi and of the degree factor; stored geometry was
// computed with them, so they are kept as they are.
inline constexpr double kGeoPi = 3.141592653589794;
inline constexpr double kGeoTwoPi = 6.283185307179588;
inline constexpr double kGeoHalfPi = 1.570796326794897;
inline constexpr double kGeoDegToRad = 0.0174532925199433;
// The clearance kernel's contact points and the exchange writers use the
// closest double to pi; the hatching its ten-digit value. Each stays with the
// code that was given it.
inline constexpr double kContactPi = 3.141592653589793;
inline constexpr double kContactHalfPi = 1.5707963267948966;
inline constexpr double kContactThreeHalfPi = 4.712388980384691;
inline constexpr double kHatchPi = 3.1415926535;

// A slope ratio |dx/dy| this close to 1 counts as an exact diagonal.
inline constexpr double kGeoDiagonalRatioTolerance = 0.001;
// A circle centre this close (in units) to a line counts as on it.
inline constexpr double kGeoCentreOnLineUnits = 0.001;
// A computed length this short of a whole unit counts as that unit (the
// kernel's pi leaves right-angle fillet legs at 999.9999999 for R = 1000).
inline constexpr double kGeoWholeUnitAllowance = 1e-6;

// Points closer than this count as one; crossings this far beyond a segment's
// end still count; circles missing tangency by less than this are tangent.
inline constexpr int kGeoNearUnits = 5;
// A corner whose point lies this close to the line of its far ends is too
// straight to fillet or chamfer.
inline constexpr int kGeoStraightCornerUnits = 9;
