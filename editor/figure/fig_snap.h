// The figure searches a clicked point is snapped with: the figure via whose
// pad holds the point on one level, and a walk through the figure lines and
// arcs under the point that comes round to its first candidate again.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_table.h"

struct DDMContext;

// The first figure via whose pad on the level holds p: deleted and selected
// vias are passed over, with skip highlighted ones too. p moves to its
// centre; false when there is none.
bool PdvSnapOnLevel(DDMContext* ctx, int16_t level, int skip, int32_t p[2]);

// The next figure line or arc after the cursor whose body lies within reach
// of p, on a shown level (locked levels included): deleted and selected
// records are passed over, with skip highlighted ones too. Its start and end
// points, its identity for the walk, and the cursor moved onto it; after the
// last one the walk starts again from the first. False when none lies there.
bool PdlSnapNext(DDMContext* ctx, const int32_t p[2], FmtXY reach, int skip, EnvSearchCursor* cursor,
                 int32_t start[2], int32_t end[2], const void** id);
