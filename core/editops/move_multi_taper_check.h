// Would every taper a multi-part move or turn touches still be drawn whole?
// Each touched taper is copied, its copy moved as the move would move it, and
// the copy checked; the design is not changed.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"

// 1 when every taper at the caught string points and at the figure lines
// caught at one end stays valid after the move by (x2 - x1, y2 - y1), else 0.
QNT_API int DDM_MoveSymMulti_TaperCheck(DDMContext* ctx, MoveSymMultiObj* obj, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2);
// The same for the turn about (cx, cy) by 'angle' degrees; figure lines
// caught at an end and arcs are checked.
QNT_API int DDM_MoveSymMulti_Rot_TaperCheck(DDMContext* ctx, MoveSymMultiObj* obj, int32_t cx, int32_t cy,
                                            double angle);
