// Helpers shared by the geometry tests.
#pragma once
#include <gtest/gtest.h>

#include <ostream>

#include "core/base/geometry/geometry_types.h"

// Exact on both coordinates, with no tolerance.
inline bool operator==(const FmtXY& a, const FmtXY& b) { return a.x == b.x && a.y == b.y; }
// Makes failed expectations print readable coordinates.
inline std::ostream& operator<<(std::ostream& os, const FmtXY& p) { return os << "(" << p.x << ", " << p.y << ")"; }
