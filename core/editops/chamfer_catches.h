// Catches of chamfer cuts: the segments a chamfer made, found by the cut mark
// on their first point, for the chamfer-remove command.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;
struct SelectObj;

// The next cut segment under the point after the condition's cursor (wrapping
// round to the last hit), as one entry whose point is the cut's first point;
// the cursor moves past it. Null when none.
QNT_API SelectObj* DDM_SigChamferCatch(DDMContext* ctx, void* unused, SelCondition* cond, int32_t x, int32_t y,
                                       int32_t halfWidth, int32_t halfHeight);
// Every cut segment in the box appended to sel (a new list for null). Null,
// with sel freed, when the list ends empty.
QNT_API SelectObj* DDM_SigCEditChamferBoxCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, SelectObj* sel,
                                               int32_t x1, int32_t y1, int32_t x2, int32_t y2);
