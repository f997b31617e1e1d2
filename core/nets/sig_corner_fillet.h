// The fillet corner edit: a picked corner of a signal string becomes a
// rounded corner of the given radius, the tapers of the neighbouring pads are
// re-aimed at the tangent points, the view repainted, the real-time check run
// on request and the string reported.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// For every string entry of the first group (entry kind 0): a fillet of the
// radius at its corner. A corner whose fillet does not fit (its error code
// goes to *error) or whose neighbouring taper could not be rebuilt is left as
// it was. With check, a violation of the real-time check beeps. 1.
QNT_API int DDM_SigCEditFillet(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t radius, int* error,
                               int check);
