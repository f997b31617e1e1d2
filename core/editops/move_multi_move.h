// Moving and turning everything a multi-part move caught: parts, figure and
// signal vias, planes, string points, rats ends, figure lines and arcs and
// texts, with the tapers at moved line ends. Every changed record is reported
// to the member client (texts excepted: the marking that follows sends them).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"

// Moves every list of the object by (x2 - x1, y2 - y1). 'last' (1 for the
// move back after an operation back) changes nothing. Entries whose page is
// gone are skipped.
QNT_API void DDM_MoveSymMulti_Move(DDMContext* ctx, MoveSymMultiObj* obj, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2, int32_t last);
// Turns every list of the object about (cx, cy) by 'angle' degrees
// (counterclockwise); 'last' changes nothing. Ends pinned to parts that stay
// keep their place, as in the move.
QNT_API void DDM_MoveSymMulti_Rot(DDMContext* ctx, MoveSymMultiObj* obj, int32_t cx, int32_t cy, double angle,
                                  int32_t last);
