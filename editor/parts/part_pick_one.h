// The one placed part under a point, and one picked part put in use or
// released, for the change and information commands.
#pragma once
#include <cstdint>

#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

// The next part under the point (repeated picks at one point cycle through
// the parts there) as a list of one (MemFree); null when none, or when the
// part shows nothing.
ElemPickList* PdpSymPickOne(plat::Hwnd view, int32_t x, int32_t y);
// In-use and held bits of the entry's part; a lock when held, else an
// unlock; with redraw the view repaints the part's outline.
void PdpSymSetEditFlags(plat::Hwnd view, const ElemPickEntry& entry, int inUse, int held, int redraw);
// The same without any report.
void PdpSymSetEditFlagsLocal(plat::Hwnd view, const ElemPickEntry& entry, int inUse, int held, int redraw);
// The view repaints the part's outline.
void PdpSymInvalidate(plat::Hwnd view, DataPH* part);
