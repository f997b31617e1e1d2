// The one placed part under a point, and one picked part put in use or
// released, for the change and information commands.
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
// In-use and held bits of the entry's part; a lock when held (the in-use
// flag as its mode), else an unlock; the view repaints the part's edit
// rectangle, at once with redraw (on the UI thread), else at its next paint.
void PdpSymSetEditFlags(plat::Hwnd view, const ElemPickEntry& entry, int inUse, int held, int redraw);
// The same without any report.
void PdpSymSetEditFlagsLocal(plat::Hwnd view, const ElemPickEntry& entry, int inUse, int held, int redraw);
// The part's rectangle grown on each side by half the design's largest
// aperture (width across, height up and down) and one unit, so a repaint
// takes in pads standing out of the body. Without a context: grown by one.
MinMaxRect PdpSymEditRect(DDMContext* ctx, DataPH* part);
