// Moving a picked section of signal trace to another level: the section is
// re-created on the target level with its tapers, what lies before and after
// it stays, and at its two ends vias are removed, placed or renumbered and
// pins renumbered so that the connection works on the new level. When an end
// cannot be made to work nothing is moved.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Results of the level change.
inline constexpr int kLevelChangeDone = 0;
inline constexpr int kLevelChangeEmpty = 1;
inline constexpr int kLevelChangeMoveFailed = -1;
inline constexpr int kLevelChangeViaNoPad = -2;
inline constexpr int kLevelChangeActiveViaNoPad = -3;
inline constexpr int kLevelChangeNoFlash = -4;
inline constexpr int kLevelChangePinNoPad = -5;
inline constexpr int kLevelChangeViaCollides = -6;
// Results of an end's via step besides 0 and the failures.
inline constexpr int kEndViaRemoved = 1;
inline constexpr int kEndViaPlaced = 2;

// Moves the section of the selection to level newLevel, the ends at the
// two points; rtCheck runs the real-time check on the moved segments. Every
// change, at the ends too, is told to the sink. A code above.
QNT_API int DDM_SigDataLevelChange(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                   int16_t newLevel, const FmtXY* end1, const FmtXY* end2, int rtCheck);
// The via step at one end: 1 removed, 2 placed, 0 nothing, or -2, -3, -4,
// -6. *via the via concerned (null for none), its number before and after.
QNT_API int DDM_SigLevelChange_EndVia(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                      int16_t oldLevel, int16_t newLevel, const FmtXY* end, SigVia** via, int rtCheck,
                                      int32_t* oldNo, int32_t* newNo);
// The pin step at one end: 0, -4 or -5.
QNT_API int DDM_SigLevelChange_EndPin(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                      int16_t oldLevel, int16_t newLevel, const FmtXY* end, int32_t unused1,
                                      int32_t unused2);
// Removes the via unless the lines at the point still need a level change
// there: 1 removed, 0 kept, -1 no via.
QNT_API int DDM_SigLevelChange_ViaDelete(DDMContext* ctx, EditSink& sink, plat::Hwnd view, SigVia* via, int32_t x,
                                         int32_t y, int32_t net, int16_t oldLevel, int16_t newLevel);
// 1 when the net's segments ending at the point would need a via there once
// the old level's one is moved (a second segment on the old level, or one on
// a third level), else 0.
QNT_API int DDM_SamePointLevelCheck(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t oldLevel,
                                    int16_t newLevel);
QNT_API int DDM_SamePointLevelCheck_Sel(DDMContext* ctx, const SelectObj* sel, int16_t oldLevel, int16_t newLevel,
                                        int32_t group);
// The string pass: 1, or 0 when a page is missing or a string cannot move.
QNT_API int DDM_SigDataLevelChange_Strings(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                           int16_t newLevel, int rtCheck);
// Moves segments a..b of one string (c, d as for the cut). 1, or 0 when
// memory runs out or a taper cannot be stored.
QNT_API int DDM_SigStringLevelChange(DDMContext* ctx, EditSink& sink, plat::Hwnd view, NetGrpData* grp,
                                     void* string, int32_t direction, int32_t a, int32_t b, int32_t c, int32_t d,
                                     int32_t net, const char* name, const char* name2, int16_t newLevel,
                                     int rtCheck);
