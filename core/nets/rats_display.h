// The rats display: marking the pins and rats of one net (or all) for the
// editor's rats display command, and the extent of what is marked.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct Rats;

inline constexpr uint32_t kPinRecRatsShown = 0x10000000;  // pin figure record status
inline constexpr uint32_t kRatsShown = 0x800;              // rats status

// Sets (set not 0) or clears the mark on every live pin figure record of
// logical net netNo (every record for netNo below 1) and on every live rats
// of the net group of netNo (of every net group for netNo below 0). 1.
QNT_API int DDM_RatsDispFlagChange(DDMContext* ctx, int32_t netNo, int set);
// The extent {left, top, right, bottom} (top the larger y) of the marked pins
// (position ± the via row's full largest pad) and marked rats (rectangle
// widened by half the line row's width). Nothing marked leaves left and
// bottom at INT32_MAX and top and right at INT32_MIN. 1.
QNT_API int DDM_RatsDispGetMinMax(DDMContext* ctx, LtrbRect* out);
// The rats's rectangle {min x, max y, max x, min y}; returns out.
QNT_API LtrbRect* DDM_GetRatsRect(LtrbRect* out, DDMContext* ctx, const Rats* rats);
