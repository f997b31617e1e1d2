// The ends of the connection a route replaces, and the hold line: when a
// route stops on something of its net short of the far end, the rest of the
// picked connection stays on screen as a buffer of its own (one line or rats
// item from the route's end to the far end, and the via a level change at
// its start needs) until the route is committed or given up.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Errors of the hold line.
inline constexpr int kHoldViaNoNumber = -23;  // the defined via gives no number between the levels
inline constexpr int kHoldViaUnusable = -41;  // no via number, no pad on a level, or the via append failed

// The end of the picked rats line or string segment nearer the click becomes
// the start (1: the first end, 2: the second; a tie is the second), the other
// the end. 0 without a selection or record.
QNT_API int DDM_Makeup_GetSpntEpnt(DDMContext* ctx, const SelectObj* sel, int32_t x, int32_t y, FmtXY* start,
                                   FmtXY* end);
// The hold buffer from *start (null: the route's last point) to the far end,
// painted, with the via its start needs when the route's last line is on
// another level. Null without a selection or record, for a hold line of no
// length, or (error -41) when that via cannot be added; the buffer with
// error -23 or -41 when the route's last via cannot serve both levels.
// *length the hold line's length (strings only).
QNT_API SigPlaceTmp* DDM_Makeup_CreateHoryuuLine(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel,
                                                 SigPlaceTmp* route, const FmtXY* start, const FmtXY* farEnd,
                                                 int32_t net, int32_t physNet, int routeFlag, int* error,
                                                 int32_t* length, int rtCheck);
// Paints every item once more (erase 1: as removed), frees the slot and the
// block; *length the summed line lengths. 1 for null, else the free's result.
QNT_API int DDM_Makeup_FreeHoryuuLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* hold, int erase,
                                      int32_t* length);
// Sets or clears the selected (flag1) and hidden (flag2) bits of every line
// item. 1.
QNT_API int DDM_SigLineWorkData_SetStatus(DDMContext* ctx, int flag1, int flag2, SigPlaceTmp* buffer);
