// Repair of strings joined by a merge: start points left inside a string
// become line points, and the signal tapers of the net that sit on such a
// joint become figure lines.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Runs the repair over every live string of every net. The number of tapers
// turned into figure lines.
QNT_API int32_t DDM_RepairMargeStringData(DDMContext* ctx);
// Sets the work bit (clearing it everywhere first) on every taper of the net
// whose fan meets the box of A and B, grown by the margin plus half the
// taper's line width. The number marked; 0 when an empty taper page is met.
QNT_API int32_t DDM_MarkTapersOnSegment(DDMContext* ctx, int32_t marginX, int32_t marginY, int32_t ax, int32_t ay,
                                        int32_t bx, int32_t by, int32_t netNo);
