// The one placed part under a point, for the information and pin name
// commands, and the repaint of a part past its body.
#pragma once
#include <cstdint>

struct DDMContext;

#include "core/base/geometry/geometry_types.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

// The next part under the point (repeated picks at one point cycle through
// the parts there) as a list of one (MemFree); null when none, or when the
// part shows nothing.
ElemPickList* PdpSymPickOne(plat::Hwnd view, int32_t x, int32_t y);
// The view repaints the part's edit rectangle (below): pads and lines that
// reach past its body are taken in.
void PdpSymInvalidate(DDMContext* ctx, plat::Hwnd view, DataPH* part);
// The part's rectangle grown on each side by half the design's largest
// aperture (width across, height up and down) and one unit, so a repaint
// takes in pads standing out of the body. Without a context: grown by one.
MinMaxRect PdpSymEditRect(DDMContext* ctx, DataPH* part);
