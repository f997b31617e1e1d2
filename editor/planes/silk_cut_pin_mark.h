// The silk cut's box mark of part pins: the marks and the pin search position
// of PdpPinBoxMark (clearing first), found in one walk that tests only the
// pins whose largest pad can reach the box, instead of a search series that
// tests every pin's pads on every shown via level.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// As PdpPinBoxMark(ctx, 1, box, mask): the mask off every pin, then on every
// pin not deleted, in use or held whose pad on a shown via level (or, while
// some via layer is real, whose shown land) meets the box; the environment's
// pin search position is left on the pin the search series would have found
// last. Their number.
int32_t SilkCut_PinBoxMark(DDMContext* ctx, const MinMaxRect& box, uint32_t mask);
