// Whether one region lies inside another at a distance from its boundary:
// the test the drawn plane outline must pass, so that the plane line laid
// along it (half its width either side) never leaves the plane.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"

// The slack an offset's result is allowed against its distance: the
// rounding of offset points and crossings to whole units.
constexpr int32_t kOffsetSlack = 2;

// True when every point of 'inner' lies in 'outer' at least d - slack from
// outer's boundary: the edges of the two keep that far apart (measured
// exactly on lines and arcs), every contour of inner lies in outer, and no
// contour of outer lies in inner. Both regions stay as they are.
bool NuriKeepsInside(const Nuri* inner, const Nuri* outer, int32_t d, int32_t slack);
