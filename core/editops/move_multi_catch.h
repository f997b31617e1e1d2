// The catch of the multi-part move: every part inside (or touching) a
// polygon, with what is attached to its pins or lies in the area — figure
// vias, lines and arcs, signal vias and string points, rats ends, planes and
// texts — gathered into a MoveSymMultiObj with the rectangle they cover.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"

// Fills the initialised object from the polygon of count points. The three
// out flags are only ever set: error (no memory), lock (a caught element is
// held against the move) and fill limit (a caught plane too large to move
// while other designers are joined). 0 when something was caught; -1 when
// nothing was, or on error or lock; -2 when an arc has one end caught.
QNT_API int DDM_MoveSymMulti_Catch(DDMContext* ctx, int32_t count, const FmtXY* points, int16_t catchFigures,
                                   int32_t catchPlanes, MoveSymMultiObj* obj, int32_t* errorFlag, int16_t wholeMode,
                                   int32_t catchTexts, int32_t* lockFlag, int32_t* fillLimitFlag);
// At the start of a box move: every part's move work word 0, and every live
// rats's work word 0 with its end-1 fixed mark cleared.
QNT_API void DDM_MoveSymMulti_QnSymWorkFlgClear(DDMContext* ctx);

// 1 when the via row has a pad on the level of one of via display slots 0-2
// (the walk ends at the first slot without a level), else 0.
QNT_API int DDM_MoveSymMulti_ViaDispCheck(DDMContext* ctx, int32_t viaNo);
// 0 when a live signal via that is not in use and not displayed stands
// exactly on the point, else 1.
QNT_API int DDM_MoveSymMulti_HiddenViaCheck(DDMContext* ctx, int32_t x, int32_t y);
// 1 when the outline of the plane page (up to its first island) crosses the
// polygon or has a point inside it, else 0.
QNT_API int DDM_MoveSymMulti_PlaneAreaCheck(DDMContext* ctx, int32_t count, const FmtXY* points, const DataPH* plane);
// 0 when an entry of the figure-line list has exactly one of the arc end
// bits, else 1 (also for null).
QNT_API int DDM_MoveSymMulti_QnArcCheck(DDMContext* ctx, const SelectObj* list);
// Copies of the arcs caught at one end, in list order; each arc's work word
// gets its copy's index + 1. Null when there are none (*count 0), or when
// memory is short (error flag 1).
QNT_API ArcSaveRec* DDM_MoveSymMulti_QnArcSave(DDMContext* ctx, const SelectObj* list, int32_t* count,
                                               int32_t* errorFlag);
