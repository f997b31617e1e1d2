// Showing and hiding signal strings as a whole: the strings under edit
// hidden while a temporary display stands in for them, and the net display
// flag of one whole net with its repaint.
#pragma once
#include <cstdint>

#include "core/base/view/view_port.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Sets (flag not 0) or clears the hidden bit of every selected string
// (entries marked as repeats passed over); with redraw, repaints each string
// with its tapers. 1.
QNT_API int DDM_SigString_Hidden(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int flag, int redraw);
// Switches the net display flag of the net's strings (points not marked
// bit 0), vias and pin figures on (flag not 0) or off, as the three switches
// ask, repainting each page or pin. 1, or 0 when a pin reference names a
// missing part page.
QNT_API int DDM_SigNetDataDisp_Net(DDMContext* ctx, plat::Hwnd view, int32_t netNo, int flag, int strings, int pins,
                                   int vias);
// 1 when a live string or rats of any net draws with that line-table row.
QNT_API int DDM_IsUseSigLine_TableNo(DDMContext* ctx, int32_t lineNo);
