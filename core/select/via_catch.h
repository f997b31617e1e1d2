// Catches of a signal via by its pad under a point, and the pin check that
// gives a pin met at the end of a route the via row of its defined via.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;
struct SelectObj;

// A via whose pad on the condition's level (above 0) holds the point; the
// net filter (1 or more) admits only that net. Locked nets are caught.
QNT_API SelectObj* DDM_SigViaCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
// The same, the point within the 100-unit centre of the pad.
QNT_API SelectObj* DDM_SigViaCentreCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
// A via of the number filter (defined-via number with number kind 1) whose
// pad on a via display level (the level filter's only, when above 0) holds
// the point. _NotLock refuses a via of a locked net with a beep and sets
// *locked (never cleared).
QNT_API SelectObj* DDM_SigDispViaCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
QNT_API SelectObj* DDM_SigDispViaNotLockCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                              int32_t* locked);
// 1 when the point lies in the via's pad on one of the via display levels
// (level filter below 1: any of them; else only that level).
QNT_API int DDM_SigViaDispLevelPadCheck(DDMContext* ctx, const void* via, int32_t x, int32_t y, int16_t levelFilter);

// For the first live pin figure record with that element number whose via
// row has a defined via: gives the pin a row of that defined via on the
// level, copies it into the part pin, reports the change and repaints the
// pin. 1 done; 2 the pin's via number is below 1024 (nothing changed); 0 no
// such pin, no pin page, or no pad of the defined via (after a message).
QNT_API int DDM_SigPinExistCheck_GetPinElement(DDMContext* ctx, plat::Hwnd view, int16_t level, int32_t elementNo);
