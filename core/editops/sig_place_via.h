// Via items of the routing buffer: the via number that joins the level
// routed so far with the next one (a generated row of the active defined
// via, or the active via row when it has pads on both levels), the drill
// span test, and the appends that check, add and paint the via.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Result codes of the via makers and appends (object-check codes besides).
inline constexpr int kPlaceViaNoNumber = -21;
inline constexpr int kPlaceViaSpan = -22;
inline constexpr int kPlaceViaNoPad = -23;

// 1 when the drill of the via row spans both levels (a through hole, or a
// row without drill, always does), else 0.
QNT_API int DDM_SigPlace_ViaHoleSpanCheck(DDMContext* ctx, int32_t viaNo, int16_t level, int16_t other);

// The via item at (x, y) between the level and the active level. An
// explicit number above 0 is taken as it is, unchecked. *result 0 when the
// item is usable, else -21, -22 or -23. out.
QNT_API SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia(SigPlaceTmpItem* out, DDMContext* ctx, int32_t mode, int32_t x,
                                                 int32_t y, int32_t net, int32_t unused, int32_t viaNo,
                                                 int16_t level, int* result);
// The same choosing the generated row with the plane check.
QNT_API SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia_PlnCheck(SigPlaceTmpItem* out, DDMContext* ctx, int32_t mode,
                                                          int32_t planeCheck, int32_t x, int32_t y, int32_t net,
                                                          int32_t unused, int32_t viaNo, int16_t level, int* result);
// The same between two given levels; the realisation of the defined via is
// announced before the lookup is judged, so that every member repeats it.
QNT_API SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia2(SigPlaceTmpItem* out, DDMContext* ctx, int32_t x, int32_t y,
                                                  int32_t net, int32_t unused, int32_t viaNo, int16_t level1,
                                                  int16_t level2, int* result);

// Appends a via at (x, y) from the level to the active level: made, checked
// against the board's objects (objCheck), added and painted, and with
// rtCheck given to the real-time clearance check (a violation beeps). The
// buffer, moved or not, with *result 0 or an allowed object code; a refusal
// returns it unchanged with the negative code; null when it cannot grow.
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAddVia(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int16_t level,
                                            int32_t x, int32_t y, int32_t net, int32_t unused, int objCheck,
                                            int* result, int rtCheck);
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAddVia_PlnCheck(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer,
                                                     int16_t level, int32_t x, int32_t y, int32_t net, int32_t unused,
                                                     int objCheck, int32_t planeCheck, int* result, int rtCheck);
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAddVia2(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int16_t level1,
                                             int16_t level2, int32_t x, int32_t y, int32_t net, int32_t unused,
                                             int objCheck, int* result, int rtCheck);

// Runs the real-time clearance check on the item at the level; a violation
// beeps. Shared by the appends.
void SigPlaceItemRealtimeCheck(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmpItem& item, int16_t level);
