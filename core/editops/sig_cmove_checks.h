// The tests a corner move passes before anything moves: no moved segment
// shorter than the design's minimum line length, and nothing of another net
// under a moved string point or via.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// 1 when every string entry's moved point (moved by to - from) stays at least
// the minimum line length from each of its neighbours; 0 when one would come
// closer, a page is missing or the selection is empty. rects (may be null)
// are widened, {left, top, right, bottom} each: the first by the segments at
// the corner before the move, the second by them after it.
QNT_API int DDM_SigCMove_LengthCheck(DDMContext* ctx, const SelectObj* sel, int32_t fromX, int32_t fromY,
                                     int32_t toX, int32_t toY, int32_t rects[2][4]);
// The point object check of each moved string point and the via object check
// of each moved via, in entry order: the first negative code, else the last
// code; 0 for an empty selection or a missing page.
QNT_API int DDM_SigCMove_ConnectCheck(plat::Hwnd view, DDMContext* ctx, const SelectObj* sel, int32_t fromX,
                                      int32_t fromY, int32_t toX, int32_t toY, int32_t ignored);
