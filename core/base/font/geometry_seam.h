// Forwarding header kept while older includes of it remain: the point type,
// the placement word and the kernel's rounding and rotations.
#pragma once
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"

namespace geo_seam {

inline int32_t Round(double v) { return dtol(v); }
inline FmtXY Rotate(int32_t x, int32_t y, double t) { return RotationAtGenten(x, y, t); }
inline double Degrees(PlaceFlags f) { return PlaceRotation(f) / 1000.0; }
inline FmtXY MirrorRotate(int32_t x, int32_t y, PlaceFlags f) { return MrrAndRotAtGenten(x, y, f); }

}  // namespace geo_seam
