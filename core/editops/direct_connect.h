// Direct connection: a signal via or a part pin picked at a point takes
// another via-table number (a row with a land on the wanted layer), without
// routing.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

// Picks a signal via of an unlocked net at *point (with the caller's
// condition), else the first pin whose pad covers it (with a condition of its
// own). *point becomes the pick's centre; *netNo, *kind (0 via, 1 pin) and
// *viaNo describe it. The pick's selection, or null.
QNT_API SelectObj* DDM_SigDirectConnect_ViaPinCatch(DDMContext* ctx, SelCondition* cond, FmtXY* point,
                                                    int32_t* netNo, int32_t* kind, int32_t* viaNo);
// Stores the number in the picked pin (and its part pin) or via, telling the
// sink each changed record and showing it what the pad covers with the old
// row and the new one (the edit repaints it). 1; 0 when the entry's page is
// missing.
QNT_API int DDM_SigDirectConnect_ChangeVno(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int32_t viaNo);
// The next pin after the condition's cursor, around all parts, that is not
// deleted, selected or highlighted and whose pad covers (x, y); the cursor
// moves to it. A one-entry selection (pin figure page, record, the part page
// as owner), or null.
QNT_API SelectObj* DDM_PinPadPointCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
// Non-zero when (x, y) lies in the pin's pad on one of the via display levels.
QNT_API int DDM_PinPadPointCheck(DDMContext* ctx, const QNFigRec* pin, int32_t x, int32_t y);
