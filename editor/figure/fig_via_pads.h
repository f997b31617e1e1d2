// Whether the active via can join two levels: the check of the figure
// commands that place a via where their line changes level.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// The active via number's via at the point has a pad of some outer width on
// both levels.
bool PdvActiveViaJoins(int16_t from, int16_t to, FmtXY at);
