// The records the multi-part move's list entries name, looked up again on
// every call (pages may have moved since the catch).
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/nets/net_group.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"


// fn(entry) for every entry of group 0 (none for null).
template <typename Fn>
void ForEachMoveEntry(const SelectObj* list, Fn fn) {
  for (int32_t c = 0, n = list ? DDM_GetSelectGrpDataNum(nullptr, list, 0) : 0; c < n; ++c)
    fn(list->grp[0]->data[c]);
}

// fn(entry) for every entry of group 0 while fn gives true; false when one
// gave false.
template <typename Fn>
bool AllMoveEntries(const SelectObj* list, Fn fn) {
  for (int32_t c = 0, n = list ? DDM_GetSelectGrpDataNum(nullptr, list, 0) : 0; c < n; ++c)
    if (!fn(list->grp[0]->data[c])) return false;
  return true;
}

// fn(pin page data, index, pin record) for every pin record of the part's
// pin data in use, while fn gives true; false when one gave false.
template <typename Fn>
bool AllPartPins(const SymbolRec* part, Fn fn) {
  DataPH* pins = part ? PDP_GetCripSymUsePinData(DAM_GetPageHeader(part)) : nullptr;
  if (!pins) return true;
  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(pins));
  for (int32_t k = 0, n = FigPageRecordCount(pins, sizeof(QNFigRec)); k < n; ++k)
    if (!fn(static_cast<void*>(recs), k, recs[k])) return false;
  return true;
}

// The record an entry names, or null when its page or slot is gone.
QNFigRec* MoveEntryFig(DDMContext* ctx, const SelectGrpData& e, int16_t* level = nullptr);
SigVia* MoveEntrySigVia(DDMContext* ctx, const SelectGrpData& e);
Rats* MoveEntryRats(DDMContext* ctx, const SelectGrpData& e);
SigStringData* MoveEntryString(DDMContext* ctx, const SelectGrpData& e);
NetGrpData* MoveEntryNet(DDMContext* ctx, const SelectGrpData& e);
// The part record a placement page names, or null.
SymbolRec* MovePartRecord(DDMContext* ctx, const SymPlace* place);
SymbolRec* MoveEntryPart(DDMContext* ctx, const SelectGrpData& e, SymPlace** place = nullptr);
