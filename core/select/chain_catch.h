// Chain catches: from a picked start element to a picked end element of one
// net, every element that connects them, followed point by point, with the
// chain's two outer end points.
//
// Status values: 1 found; -1 the start entry's net group or data page is
// missing; -2 a dead end or a next element that is not unique; -3 more than
// 199 elements would be needed; -10 a part pin on the way; -11 a via on the
// way (single level); -20 a branch point (more than two elements meet).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

inline constexpr int32_t kChainFound = 1;
inline constexpr int32_t kChainNoStart = -1;
inline constexpr int32_t kChainDeadEnd = -2;
inline constexpr int32_t kChainTooLong = -3;
inline constexpr int32_t kChainPin = -10;
inline constexpr int32_t kChainVia = -11;
inline constexpr int32_t kChainBranch = -20;

// A new list from the first entry of the start list to the first entry of
// the end list (each line or rats entry's flags: 0 entered at its first
// point, 1 at its second), or null. The walk first leaves the start element
// at its second point, then at its first; *status gets the last attempt's
// status (untouched when a list is null or empty). At most 200 entries.
// Lines and rats, through vias (listed before the element that follows
// them) and over rats levels; stops at part pins.
QNT_API SelectObj* DDM_SigChaineDataCatch(DDMContext* ctx, SelectObj* start, SelectObj* end, int32_t option1,
                                          int32_t option2, FmtXY* startPoint, FmtXY* endPoint, int32_t* status);
// Lines only, through vias and through-hole pins (neither listed).
QNT_API SelectObj* DDM_SigChaineDataCatch2(DDMContext* ctx, SelectObj* start, SelectObj* end, FmtXY* startPoint,
                                           FmtXY* endPoint, int32_t* status);
// Lines of the start element's level only; stops at pins and vias.
QNT_API SelectObj* DDM_SigChaineDataCatch_Level(DDMContext* ctx, SelectObj* start, SelectObj* end, int32_t option1,
                                                int32_t option2, int32_t option3, FmtXY* startPoint, FmtXY* endPoint,
                                                int32_t* status);
