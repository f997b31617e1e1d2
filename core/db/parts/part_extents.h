// The placed extents of all parts, from their shapes: what the part catches
// and the design information read after a design was loaded.
#pragma once

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For every live placed part: the extent of its shape (of the shape's vias on
// the environment's via-area level when the environment fixes the via area),
// its corners (min x, min y), (max x, min y), (max x, max y), (min x, max y)
// mirrored and turned by the part's placement word and moved to its point,
// stored in the symbol record's body corners and the part page's first four
// corners. Returns 1.
QNT_API int PartExtentRecalcAll(DDMContext* ctx);
