// What ends at a point of a route: lines of a net exactly at a point on one
// level, on how many levels lines end in a via, and the chamfer marks that a
// new route clears where it meets a corner.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// 1 when a live string of the net on exactly the level has a straight point
// or the end of its segment at (x, y), or a fillet corner whose tangent
// points or following point lie there. Every net group of the number.
QNT_API int DDM_SigLineSamePointCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level);
// For the signal via of the selection's first entry: on how many levels (0,
// 1, or 2 for two or more) a line of its net ends exactly at its centre,
// counting only levels where the via has a pad that is not a thermal.
QNT_API int DDM_SigLineExistCheck_InVia(DDMContext* ctx, const SelectObj* sel);
// Clears the chamfer mark of each straight point of the net's live strings on
// the new string's level that a point of the new string meets, and of the
// point before it. Records change in place, unreported (the caller registers
// and reports them). Always 1.
QNT_API int DDM_SigPlace_ChamferCheck(DDMContext* ctx, const void* newString, int32_t net);
