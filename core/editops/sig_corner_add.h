// Adding a corner to a straight segment of a signal string: the two proposed
// lines in a routing buffer (where the checks of routed lines apply), the
// string as it would become in a display-only buffer, and the update that
// replaces the string.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Appends the lines from the picked segment's start and end to the new point
// (x, y) to the buffer and shows the proposed string in *display (re-allocated,
// its new address written back). *result 0 or the negative code of the checks,
// with the buffer as it was (or rolled back); *length the lengths appended.
// The buffer (possibly moved); null for an empty selection, a missing page or
// a buffer that cannot grow.
QNT_API SigPlaceTmp* DDM_SigCAddAppendCorner(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigPlaceTmp* buffer,
                                             int32_t x, int32_t y, int endCheck, int* result, int32_t* length,
                                             SigPlaceTmp** display, int rtCheck, int32_t* pinElement,
                                             int32_t* viaElement);
// Replaces the picked string by one with the point at the end of the buffer's
// first line added after the segment's start, re-aims the tapers of the
// segment's ends at it and deletes the old string. 0.
QNT_API int DDM_CAdd_UpdateData(DDMContext* ctx, int32_t ignored, const SelectObj* sel, const SigPlaceTmp* buffer);
