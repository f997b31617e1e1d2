// The bounding box of one signal string over all its segment kinds: lines,
// arcs about centre points, and fillet corners.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Walks the points: a first point starts the box anew, a line point adds the
// segment that ends there, an arc centre the arc about it between its
// neighbours, a fillet corner its two legs and its arc. A string that adds
// nothing gives {150000000, 150000000, -150000000, -150000000}. The box is
// also written into the string's box field. Returns out.
QNT_API MinMaxRect* SIG_GetStringMinMax2(MinMaxRect* out, DDMContext* ctx, void* string);
