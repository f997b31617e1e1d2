// The small checks and list steps shared by the commands that move several
// elements at once (multi-part move and rotation, bundle move, part box
// move): list appends, the overlap of two pads, whether a point meets a
// listed via or pin, scans for an unmoved via, pin or line end at a
// destination, point in polygon, rectangles, the largest via and a rotation.
//
// A scan passes over an element whose status word carries every bit of the
// mark mask (the elements the command moves); with mask 0 every element
// counts as moved and every scan answers 0. Apart from the list steps,
// nothing in the design changes.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/via_level_apertures.h"

struct SelectObj;
struct SymPlace;
struct SymbolRec;

// ---- Lists (group 0) ----------------------------------------------------------

// Appends the entry {kind, page, index, point, v5, v6, owner, v8..v11} to
// group 0 (a new list for null); null when the list cannot be had or grow.
QNT_API SelectObj* DDM_MoveSymMultiCommon_SetObj(DDMContext* ctx, SelectObj* list, int32_t kind, DAMPageNo page,
                                                 int32_t index, int32_t point, int32_t v5, int32_t v6,
                                                 DAMPageNo owner, int32_t v8, int32_t v9, int32_t v10, int32_t v11);
// The same, except that an entry equal in every word but the kind word takes
// the kind bits ORed in instead of a new entry.
QNT_API SelectObj* DDM_MoveSymMultiCommon_FindSetObj(DDMContext* ctx, SelectObj* list, int32_t kind, DAMPageNo page,
                                                     int32_t index, int32_t point, int32_t v5, int32_t v6,
                                                     DAMPageNo owner, int32_t v8, int32_t v9, int32_t v10,
                                                     int32_t v11);

// ---- Pads --------------------------------------------------------------------

// 1 when the pads of via rows 1 and 2 at the two points overlap on a via
// layer both use, else 0. search width x height is the coarse box about each
// point. A round pad without a Y width is as high as wide; a layer where the
// second pad is neither plain nor land, or where the pads miss, passes on to
// the next layer.
QNT_API int DDM_MoveSymMultiCommon_CheckDupliViaPin(DDMContext* ctx, FmtXY p1, int32_t via1, FmtXY p2, int32_t via2,
                                                    int32_t searchW, int32_t searchH);
// 1 when point 2 lies within the inscribed radius (at most 100000) of
// element 1's pad on a level where both have a pad, else 0. apt1 is element
// 1's per-level aperture table (DDM_Get_AptNoTbl).
QNT_API int DDM_MoveSymMultiCommon_CheckDupliViaPin2(DDMContext* ctx, FmtXY p1, FmtXY p2, int32_t via2,
                                                     int32_t searchW, int32_t searchH,
                                                     const int32_t apt1[kAptNoTblEntries]);

// 1 when the point lies in the pad box (each side at most 30000) of a listed
// element with a pad on the level and of the net (0: any net), else 0.
// Figure vias: entries {figure-via page, index}; signal vias: {signal-via
// page, index, owner = net page}; parts: {placement page}.
QNT_API int DDM_MoveSymMultiCommon_CheckConnectQnVia(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                                     const SelectObj* vias);
QNT_API int DDM_MoveSymMultiCommon_CheckConnectSigVia(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                                      const SelectObj* vias);
QNT_API int DDM_MoveSymMultiCommon_CheckConnectPin(DDMContext* ctx, int32_t net, FmtXY p, int16_t level,
                                                   const SelectObj* parts);

// ---- Scans for an unmoved element at a destination (first hit ends) ------------

QNT_API int DDM_MoveSymMultiCommon_CheckDupliQnVia(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask,
                                                   int32_t searchW, int32_t searchH);
QNT_API int DDM_MoveSymMultiCommon_CheckDupliSigVia(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask,
                                                    int32_t searchW, int32_t searchH);
// Pins of shown parts whose box widened by the search size holds the point.
QNT_API int DDM_MoveSymMultiCommon_CheckDupliPin(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask,
                                                 int32_t searchW, int32_t searchH);
// The via stands on an end of an unmarked figure line or arc.
QNT_API int DDM_MoveSymMultiCommon_CheckDupliQnLine(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask);
// The via stands on a segment end of an unmarked string (a fillet corner's
// end is its tangent point); *net gets the string's net number, 0 for none.
QNT_API int DDM_MoveSymMultiCommon_CheckDupliSigLine(DDMContext* ctx, FmtXY p, int32_t viaNo, uint32_t mask,
                                                     int32_t* net);
// 1 when the via row has a pad on the level and p is one of the line's ends.
QNT_API int DDM_MoveSymMultiCommon_CheckViaOnLineEnd(DDMContext* ctx, FmtXY p, int32_t viaNo, FmtXY start, FmtXY end,
                                                     int16_t level, int swap);

// Overlap bits of a part's pins, moved by dest - base (or turned about base
// by angle when it is not 0), against the pins of the other unmarked shown
// parts near rect: 4 same net, 2 another net, 1 other without net, 0x10
// moved pin without net onto one with, 8 both without. *pins gets the moved
// part's pin page.
QNT_API int DDM_MoveSymMultiCommon_CheckDupliSymPin(DDMContext* ctx, DataPH* part, double angle, FmtXY base,
                                                    FmtXY dest, const LtrbRect& rect, uint32_t mask,
                                                    int32_t searchW, int32_t searchH, DataPH** pins);
// 1 when the placement page names a live part with something on a shown level.
QNT_API int DDM_MoveSymMultiCommon_CheckSymDisp(DDMContext* ctx, const SymPlace* place);

// ---- Geometry --------------------------------------------------------------------

// 1 inside the polygon of n points or on an edge, 0 outside.
QNT_API int DDM_MoveSymMultiCommon_CheckInPnts(FmtXY p, int32_t n, const FmtXY* points);
// The largest pad width and, apart, height over the via rows in use.
QNT_API FmtXY DDM_MoveSymMultiCommon_GetViaSize(DDMContext* ctx);
// The via's largest pad box about p.
QNT_API LtrbRect* DDM_MoveSymMultiCommon_GetRectFromVia(DDMContext* ctx, LtrbRect* out, FmtXY p, int32_t viaNo);
// The text's corner box grown by half the row's own stroke width and height.
QNT_API LtrbRect* DDM_MoveSymMultiCommon_GetRectFromText(DDMContext* ctx, LtrbRect* out, TextRec text,
                                                         int32_t textLineNo);
// The text-line row's own stroke width and text height (its aperture unread).
QNT_API FmtXY DDM_MoveSymMultiCommon_GetTextLineSize(DDMContext* ctx, int32_t textLineNo);
QNT_API LtrbRect* DDM_MoveSymMultiCommon_NewRect(LtrbRect* out, const LtrbRect& a, const LtrbRect& b);
QNT_API void DDM_MoveSymMultiCommon_GetMinMaxFrom4Pnt(const FmtXY points[4], FmtXY* min, FmtXY* max);
// The part's body corners widened by the margins: (min - m), (max.x + mx,
// min.y - my), (max + m), (min.x - mx, max.y + my).
QNT_API void DDM_MoveSymMultiCommon_GetSymMinMax(DDMContext* ctx, const SymbolRec* part, int32_t mx, int32_t my,
                                                 FmtXY out[4]);
// p turned about centre by angle degrees, rounded.
QNT_API FmtXY DDM_MoveSymMultiCommon_Rot(FmtXY p, FmtXY centre, double angle);
