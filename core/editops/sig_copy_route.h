// The copy's route catch: the unbranched run of traces and vias of one net
// that leads from a first picked segment to a second one.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Status of a route walk.
inline constexpr int32_t kRouteFound = 1;
inline constexpr int32_t kRouteNoPage = -1;
inline constexpr int32_t kRouteDeadEnd = -2;
inline constexpr int32_t kRouteTooLong = -3;
inline constexpr int32_t kRoutePin = -10;
inline constexpr int32_t kRouteBranch = -20;

// The route list (first group, walk order: segments with their direction
// word, 0 entered at the first point, 1 at the second, and the vias between
// them), with its start and end point; null when neither direction leads
// from the first pick to the second. *status: the last walk's code. The two
// further words are not used.
QNT_API SelectObj* DDM_SigLineCopy_RouteCatch(DDMContext* ctx, const SelectObj* first, const SelectObj* second,
                                              int32_t unused1, int32_t unused2, FmtXY* start, FmtXY* end,
                                              int32_t* status);
