// Taking fillets (and the older one-point chamfers) off string corners: the
// corner becomes sharp again with its own coordinates.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Makes the fillet corner of every entry whose kind word is 0 sharp; the
// tapers of the neighbouring pads are re-aimed at the corner; with restore,
// cut marks the fillet parked go back on their segments. 1.
QNT_API int DDM_SigCEditFilletCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int restore);
// The same for the point of every entry of a chain, whatever its kind word,
// so that every corner a pair fillet made is reached. 1.
QNT_API int DDM_SigCEditFilletPairCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* chain, int restore);
// For every entry whose kind word is 0: a fillet corner (with fillets) or a
// one-point chamfer corner (with chamfers) becomes sharp; tapers and parked
// marks stay. With check, the real-time check runs on the segments around the
// corner and a violation beeps. 1.
QNT_API int DDM_SigCEditFCCancel(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int fillets, int chamfers,
                                 int check);
