// In-use and highlight marks of picked signal elements (rats, string
// segments, vias, and with the second variant the tapers of a segment), set
// or cleared and repainted. Only bits 1 (in use) and 2 (highlighted) change;
// nothing is reported to the member client.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Every entry of group 0: bit 1 set when inUse is non-zero (else cleared),
// bit 2 likewise by highlight; each element repainted, string segments with
// the net number of the first entry's net group. 1 for a null or empty list
// and when done; 0 at once when the first entry's net group or an entry's
// data page cannot be had (entries handled before keep their change).
QNT_API int DDM_SigSelDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight);
// As DDM_SigSelDataInuse, repainting only with redraw (net number 0), and
// marking a segment's start-side taper and, unless the segment's point is
// the string's last, the next point's end-side taper. No net-group test.
QNT_API int DDM_SigSelDataInuse2(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight,
                                 int redraw);
// String entries only (others passed over): the segment marks, repainted
// with redraw as part of a line chain. 1, or 0 when a data page is missing.
QNT_API int DDM_SigSelDataInuse2_forLinChain(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight,
                                             int redraw);
