// The widths of the layer's line items, taken from their line rows' apertures
// before the passes, and the widest line the passes grow their boxes by.
#pragma once
#include <cstdint>

#include "editor/drc/drc_shapes.h"

struct DDMContext;

// Each line item whose line row names an aperture of ctx's design takes that
// aperture's outer width and shape; with resetNets its net is cleared (-1) as
// well. t.maxLineWidth becomes the widest line item or part line, or 'none'
// when all are zero wide.
void DrcShapes_SetLineWidths(DDMContext* ctx, DrcShapeTables& t, int32_t none, bool resetNets);
