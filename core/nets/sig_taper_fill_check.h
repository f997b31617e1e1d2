// Would a signal taper still be drawn whole? The edits ask before they move
// the end of a tapered segment: they put the new far end into a copy of the
// taper record and refuse the edit when the copy fails.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_taper.h"
#include "core/qnt_api.h"

// 1 when the taper is well formed: the far end strictly outside the pad
// circle, the line narrower than the pad, and every fill line of the fan
// (the points the drawing uses, in its order) constructible and at least the
// minimum line length long; 0 otherwise. The record may be an unstored copy.
QNT_API int DDM_SigTaper_FillCheck(DDMContext* ctx, const SigTaper* taper);
// 1 when the fill line from (x, y) to the taper's tip is at least the minimum
// line length long; 0 when shorter or when the tip cannot be constructed.
QNT_API int DDM_SigTaper_FillLineCheck(DDMContext* ctx, const SigTaper* taper, int32_t x, int32_t y);
