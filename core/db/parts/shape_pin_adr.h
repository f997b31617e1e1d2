// The shape's pad record that a placed pin was made from.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SymPlace;

// Record 'index' of the first pad page of the part's shape (the pads stand
// in the order of the placed pins), or null: a missing page, or an index
// beyond the page's records or the first 8000.
QNT_API QNFigRec* DDM_GetShapePinAdr(DDMContext* ctx, const SymPlace* part, int32_t index);
