// The levels that carry a design's signal strings, as the level table's
// placement marks count them: one level per string page.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For every string page of every net group, the level of its first live
// string (pages without one give nothing); in walk order, repeats kept.
QNT_API std::vector<int16_t> DDM_SigStringPageLevels(DDMContext* ctx);
