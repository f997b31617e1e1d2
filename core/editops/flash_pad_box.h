// The box a pad flash covers, for the box taper appends.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"

struct FlashPadBox {
  int32_t x1, y1, x2, y2;  // the flash centre -/+ half the pad's width and height
  int32_t width;
};

// The box of the flash's aperture about its centre (a height below 1 is the
// width); false for a flash without aperture or width.
bool FlashPadBoxOf(DDMContext* ctx, const QNFigRec& flash, FlashPadBox* out);
