// The real-time clearance check: every new piece of a signal line (a segment,
// an arc or a via) is checked at once against everything of other nets near
// it on its layer, stopping at the first violation, which is published for
// the editor's message.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Checks the first entry of 'item' (a via, or a line or arc of net 'net' on
// 'level'; -1: no net). 0 clean; 1 a violation was published, or the check
// stopped on a fault (nothing published); 2 the level has no layer. Not
// reentrant: calls are serialised.
QNT_API int RealTimeDRC(plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level, int32_t net,
                        DDMContext* ctx);
// The last published violation (it stays until the next one).
QNT_API const DrcCheckResult* DDM_RT_GetErr();

// Rebuilds the largest clearances over the rules in use when clearances come
// from the signal-line settings table: 1 rebuilt; 0 the option is off;
// -1 no rule number is in use (box shown, table kept).
QNT_API int DDM_drcCheck_SetClearanceMax(DDMContext* ctx);
// The switch for clearances from the signal-line settings table, from the
// design's check parameters; returns it. Get returns the switch.
QNT_API int DDM_drcCheck_SetSLIN_use(DDMContext* ctx);
QNT_API int DDM_drcCheck_GetSLIN_use();
// Entry i (0..50) of the largest clearances; -1 for none or outside.
QNT_API int32_t DDM_drcCheck_GetClearanceMax(int i);

// The missing-clearance notice, a modal box at the pointer that the dialog
// library provides. Without one the message box shows the texts.
using RtNoticePort = void (*)(plat::Hwnd owner, const char* caption, const char* text);
QNT_API void DDM_drcCheck_SetNoticePort(RtNoticePort port);
