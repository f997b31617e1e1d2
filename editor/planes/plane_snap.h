// The plane search a clicked point is snapped with: a walk through the
// planes whose outline or island stroke lies under the point, giving the two
// vertices of the edge hit, that comes round to its first plane again.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_table.h"

struct DDMContext;

// The next plane of the design after the cursor (page serial) on a shown level (locked
// levels included, no size limit) whose stroke lies within reach of p:
// deleted planes are passed over, with skip the ones the running command
// holds too. a and b are the ends of the edge hit (for an arc, the points
// before and after its centre), with the contour's origin added; the cursor
// moves onto the plane. False when none lies there.
bool PzbSnapNext(DDMContext* ctx, const int32_t p[2], FmtXY reach, int skip, EnvSearchCursor* cursor, int32_t a[2],
                 int32_t b[2], const void** id);
