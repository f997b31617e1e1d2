// Whole-design counts and extents: how many elements of each kind a design
// holds and how far its data reaches, the extents of chosen levels, the
// clearing of physical nets before a check, and whether any pin reference is
// live.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/work_area.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Extents start at the work area's limits, max point at (-kWorkAreaLimit,
// -kWorkAreaLimit) and min point at (kWorkAreaLimit, kWorkAreaLimit), and
// widen with every counted element.

// Counts parts, free texts (not on level 0), figure vias, figure lines and
// arcs and planes (not deleted) into the non-null outs, with the signal points
// and vias beside them, and widens the extents by all of them (signal data
// included). Returns the number of parts, texts, vias, lines and planes.
QNT_API int32_t FIG_AllDataCount(DDMContext* ctx, FmtXY* maxPt, FmtXY* minPt, int32_t* figLines, int32_t* figVias,
                                 int32_t* texts, int32_t* planes, int32_t* parts, int32_t* sigPoints,
                                 int32_t* sigVias);
// The extents of the n levels given (0 entries skipped): every part, the
// signal strings whose first string lies on a given level, every signal via,
// and the texts (corners only), figure vias, lines and planes of those levels.
// Returns 1.
QNT_API int FIG_LEVDataCount(DDMContext* ctx, const int16_t* levels, int32_t n, FmtXY* maxPt, FmtXY* minPt);
// Sets the physical net of every live signal string and via, figure via, line
// and arc, and of every live plane's outline, to -1. Returns 1.
QNT_API int DRC_FIG_AllDataPhnetClr(DDMContext* ctx);
// 1 when any net holds a live pin reference, else 0.
QNT_API int DDM_SearchQVEXTPIN(DDMContext* ctx);
