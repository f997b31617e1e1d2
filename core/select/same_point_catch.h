// What of one net ends exactly at a point: rats lines, string segments and
// points, vias and pins. No condition and no cursor: every net group of the
// net is walked in scan order (held nets passed over). "net" is exact (only
// net groups of that number) unless said "any": then a net below 1 walks
// every net. A level filter above 0 must equal the record's level.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Collectors: a new list with one entry per match (data page, record, the
// segment for strings, the net group as owner), or null when nothing matched
// or a 201st match would be needed.
QNT_API SelectObj* DDM_SamePointRatsCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter);
// levelFlags: per-level table (levels 0..1000); null admits every level.
QNT_API SelectObj* DDM_SamePointRatsCatch_Levels(DDMContext* ctx, int32_t x, int32_t y, int32_t net,
                                                 const int32_t* levelFlags);
QNT_API SelectObj* DDM_SamePointSigLineCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter);
// As DDM_SamePointSigLineCatch with levels by table (at the swap level when
// swap is set); leaves bit 15 of point m's marks set exactly when segment m
// matched, in every string it tests.
QNT_API SelectObj* DDM_SamePointSigLineCatch_Levels(DDMContext* ctx, int32_t x, int32_t y, int32_t net,
                                                    const int32_t* levelFlags, int swap);
// Vias at the point; for a level of 1 or more with a pad on that level.
QNT_API SelectObj* DDM_SameLgnetViaCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level);
// Pin references whose pin is at the point (with a pad on the level, 1 or
// more); null also when a referenced pin cannot be had.
QNT_API SelectObj* DDM_SamePointPinRefCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level);

// Appending collectors: add to the list (a new one when null) until its group
// is full, never growing it.
// Live, unmarked rats lines with an end at the point: flags 0 at the first
// end, 1 at the second.
QNT_API SelectObj* DDM_SamePointRatsEndCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int32_t ignored1,
                                             int32_t ignored2, SelectObj* list);
// Points (no fillet corners) of live, unmarked strings of the net (any) on
// exactly the level: in the width x height rectangle about the point for
// aperture -1 (0 x 0: the exact point), else in that aperture's pad about it.
// The entry's point index is the point. *status = 0.
QNT_API SelectObj* DDM_SamePadStringPointCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level,
                                               int32_t aperture, int32_t width, int32_t height, SelectObj* list,
                                               int32_t* status);

// Tests.
// 1 when a pin of the net (any) lies less than 100 from the point (with a
// pad on the level, 1 or more); 0, also at once when a pin cannot be had.
QNT_API int DDM_SigPinCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level);
// DDM_SigPinCatch_Point at two points in one walk: bit 1 its answer at a,
// bit 2 at b.
QNT_API int SigPinCatchPoints(DDMContext* ctx, FmtXY a, FmtXY b, int32_t net, int16_t level);
QNT_API int DDM_SamePointViaCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level);
QNT_API int DDM_SigStringPointExist(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter);
// 1 and the element number of a live pin figure record of the net less than
// 100 from the point (parts in list order), else 0.
QNT_API int DDM_SigPinElementAtPoint(DDMContext* ctx, int32_t net, FmtXY point, int32_t* element);
// 1 with the level and line-table number of the rats line of entry (g, c);
// 0 (both 0) for indexes out of range or a page that is no rats page.
QNT_API int DDM_GetSelRatsNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int16_t* level,
                                int32_t* lineNo);
