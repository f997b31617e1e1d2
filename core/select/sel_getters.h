// What an entry of a selection list names, read from its record: positions,
// point kinds, levels, line and via numbers, end points and fillet radii.
// Every getter takes (ctx, list, group, entry) and gives 0 (or the point
// (0, 0)) for a null list, indexes out of range or a page that cannot be had.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

QNT_API FmtXY DDM_GetSelViaPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API FmtXY DDM_GetSelSymPinPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// The string point named by the entry's point index: position, kind, radius.
QNT_API FmtXY DDM_GetSelStringPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int16_t DDM_GetSelStringPointType(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int32_t DDM_GetSelFilletR(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);

// The two ends of a rats line, or of the string segment at the entry's point
// p: as stored (SigLinPoint), as drawn with fillets (2: a fillet corner gives
// its tangent points, other points the drawn next point), or the straight
// piece starting at p (3). 1 also for other pages (outputs untouched).
QNT_API int DDM_GetSelSigLinPoint(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1, FmtXY* p2);
QNT_API int DDM_GetSelSigLinPoint2(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1,
                                   FmtXY* p2);
QNT_API int DDM_GetSelSigLinPoint3(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1,
                                   FmtXY* p2);
// The piece of a line chain at string point p and its length (fillet arcs
// counted); other pages give length 0.
QNT_API int DDM_GetSelSigLinPoint4(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, FmtXY* p1,
                                   FmtXY* p2, int32_t* length);

QNT_API int32_t DDM_GetSelRatsLgpin(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int16_t DDM_GetSelLineLevel(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int32_t DDM_GetSelLineLineNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int32_t DDM_GetSelStringLineNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// The width of the string's line-table row; 0 for line number 0.
QNT_API int32_t DDM_GetSelStringWidth(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int32_t DDM_GetSelViaViano(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
// Via number and mirror flag (0 or 1) of the part pin a pin reference names.
QNT_API int32_t DDM_GetSelPinRefViano(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API int DDM_GetSelPinRefMrr(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
QNT_API uint32_t DDM_GetSelDataPagCode(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);

// The straight piece of a string that starts at point p: from a fillet
// corner's outgoing tangent point, else from point p, to the next drawn
// point. 1, or 0 for a bad point (or a fillet that cannot be computed).
QNT_API int DDM_SigString_GetSegmentPoints(DDMContext* ctx, const void* string, int32_t p, FmtXY* start, FmtXY* end);
