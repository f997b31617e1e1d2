// A via of the signal data under edit drawn as a figure via, for the layer
// structure display.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/tables/work_list.h"

// The work item's mark while the layer structure dialog shows it.
inline constexpr uint32_t kWorkItemPicked = 4;
// View message 1124 codes: the record drawn as picked, and (| 1) normally.
inline constexpr uint32_t kPaintViaPicked = 0xA5040;

// Fills out with a figure-via record of the item (kind, position, via
// number, status from the item's marks).
void ViaDetail_MakeViaRec(DDMContext* ctx, const WorkItem* item, QNFigRec* out);
