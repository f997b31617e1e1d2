// Giving signal vias and part pins another via-table number after routing:
// the check that no connected line loses its pad, and the changes with their
// reports.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

// 0 when, on some level in use, the old row has a pad, the new one none, and
// a line of the net ends near (x, y) there; else 1.
QNT_API int DDM_ViaNoChangeCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int32_t oldViaNo,
                                 int32_t newViaNo);
// Counts the vias of group 0 that may take the number (a missing page counts
// as refused); only when all may, every via takes it. Reports nothing: the
// command reports the changed vias. The count.
QNT_API int32_t DDM_SigDataUpdateViaNo_Via(DDMContext* ctx, const SelectObj* sel, int32_t newViaNo);
// Gives one pin the number, reports it, marks it (0x2000000) and copies the
// number into its part pin. 1; -1 refused by the check; -2 no part or no
// part pin page (checked before anything changes).
QNT_API int DDM_SigDataUpdateViaNo_PinSingle(DDMContext* ctx, int32_t newViaNo, void* pinFigurePage, QNFigRec* pin);
// Every pin whose status shares a bit with the mask: when the check refuses
// any, nothing changes and *refused holds how many; else each is changed,
// *failed counting those that were not. The number of such pins.
QNT_API int32_t DDM_SigDataUpdateViaNo_PinBox(DDMContext* ctx, uint32_t mask, int32_t newViaNo, int32_t* refused,
                                              int32_t* failed);
