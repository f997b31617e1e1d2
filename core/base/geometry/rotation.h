// Rotations about the origin or a point and the mirror-and-rotate rules of the
// placement word. All results are rounded with dtol.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/qnt_api.h"

// Counterclockwise rotation about the origin by t degrees; t exactly 0 leaves
// the point unchanged.
QNT_API FmtXY RotationAtGenten(int32_t x, int32_t y, double degrees);
// Whole degrees: one correction into 0..359 (so 720 rotates by 360 through the
// general formula), exact results for 0, 90, 180 and 270.
QNT_API FmtXY RotationAtGenten2(int32_t x, int32_t y, int32_t degrees);
QNT_API FmtXY PointRotation(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t degrees);
QNT_API FmtXY PointRotation2(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees);
// Mirror by the word's bits, then rotate by its angle.
QNT_API FmtXY MrrAndRotAtGenten(int32_t x, int32_t y, PlaceFlags f);
// The inverse: rotate back first, then mirror.
QNT_API FmtXY MrrAndRotAtGentenInv(int32_t x, int32_t y, PlaceFlags f);
// Re-places a point that was placed about the base with 'from' so that it is
// placed with 'to'.
QNT_API FmtXY MrrAndRotAtPoint(int32_t bx, int32_t by, int32_t x, int32_t y, PlaceFlags from, PlaceFlags to);
// MrrAndRotAtPoint moved by (dx, dy).
QNT_API FmtXY SymPointMove(int32_t bx, int32_t by, int32_t x, int32_t y, int32_t dx, int32_t dy, PlaceFlags from,
                           PlaceFlags to);
// In place: x negated when the low 16 bits of 'mirror' are set, then rotated
// counterclockwise by 'angle' thousandths of a degree and moved by (bx, by).
QNT_API void sym_mir_rot(uint32_t mirror, int32_t angle, int32_t bx, int32_t by, int32_t* x, int32_t* y);
