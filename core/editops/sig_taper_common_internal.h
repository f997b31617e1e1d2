// What the single and box taper appends share: the work line of a segment,
// the side a pad gives, the side checks and the paint of a new taper.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/editops/sig_taper_append.h"

// A string whose segments get no taper at pins.
inline constexpr uint32_t kSigStsNoTaper = 0x100000;

// The outer width X of an aperture, 0 for none.
int32_t ApertureOuterWidthX(DDMContext* ctx, int32_t aperture);
// Fills w.line from the segment at w.startIndex; false for a point kind
// other than straight or fillet, or a fillet that cannot be computed.
bool SigTaperWorkLineFill(DDMContext* ctx, const SigStringData* s, SigTaperWorkLine* w);
// 1 when only the line's start lies in the flash's pad (a start-side taper),
// 0 when only its end does, -1 otherwise.
int SigTaperPadSide(DDMContext* ctx, const SigTaperWorkLine& w, const QNFigRec& flash);
// Whether the side is free: no side mark forbids it and the owning point has
// no taper there yet.
bool SigTaperSideFree(DDMContext* ctx, const SigStringData* s, const SigTaperWorkLine& w, int startSide);
// Paints a taper with the net given (message 0xA50D0, paint mode 0).
void SigTaperPaint(DDMContext* ctx, plat::Hwnd view, const SigTaper* t, int32_t netNo);
