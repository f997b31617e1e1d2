// The dimension line command (CMD_DimensionLine in artwork_commands.h) and
// the rubber band its requests show.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"

// A move to p1 and a line to the cursor, with n = 2 also a line on to p2.
// Null when memory is short.
RubberList* DimMakeRubber(FmtXY p1, FmtXY p2, int n);
