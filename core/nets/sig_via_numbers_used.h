// The via numbers the design's signal vias use, as the level table's
// placement marks look them up: which via-table rows have a live signal via.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The distinct via numbers (1 and up) of every signal via not deleted, of
// every net, in ascending order.
QNT_API std::vector<int32_t> DDM_SigViaNumbersUsed(DDMContext* ctx);
