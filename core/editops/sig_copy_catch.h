// Catches of the trace copy and the net commands: the pin at a point, the
// signal line at a point, a line catch that cycles through every segment
// lying at one point, and the manual void's line catch that skips the fill's
// own net. Each routine that makes a condition releases it before returning.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelCondition;
struct SelectObj;

// The part pin at *point on the level (0: any level); *point moves to the
// pin's centre. Null, with *point unchanged, when none.
QNT_API SelectObj* DDM_SigLineCopy_CatchPin(DDMContext* ctx, int16_t level, FmtXY* point);
// 1 when DDM_SigLineCopy_CatchPin finds a pin there, else 0.
QNT_API int DDM_SigLineCopy_PinExistCheck(DDMContext* ctx, int16_t level, int32_t x, int32_t y);
// A signal line at the point, held data included and without a beep.
QNT_API SelectObj* DDM_SigLineCopy_CatchLine(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry);
// A fillet-aware signal line at the point with the given level and net words.
QNT_API SelectObj* DDM_SigLineCopy_CatchLineLevel(DDMContext* ctx, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                                  int16_t level, int32_t net);
// Restricts the caller's condition to signal strings and cycles
// (DDM_SigLineCatchCycle).
QNT_API SelectObj* DDM_SigLineCopy_CatchLineLineSize(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                     int32_t rx, int32_t ry, int32_t* net);
// One entry {0, string page, string, segment, owner = net group} for the next
// signal segment at the point after the condition's cursor, wrapping round to
// the last hit; the cursor moves to the hit and *net takes its net. Strings on
// hidden levels or with status bits 0-2 are never caught. Null when none.
QNT_API SelectObj* DDM_SigLineCatchCycle(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                         int32_t ry, int32_t* net);
// A signal line of another net than skipNet on the level (with exactLevel,
// on the level *levelWord names); *levelWord takes the caught line's level.
QNT_API SelectObj* ManualVoid_DDM_SigLineCopy_CatchLineLevel(DDMContext* ctx, int32_t x, int32_t y, int32_t rx,
                                                             int32_t ry, int16_t level, int16_t* levelWord,
                                                             int32_t skipNet, int exactLevel);
