// The taper at one end of a figure line: finding it and taking tapers off a
// line (deleting the figure-taper page once it is empty).
#pragma once
#include <cstdint>

#include "core/db/figures/fig_taper.h"

// The stored taper at the line's first point (0x8000000) or second point
// (0x4000000), or null. The first-point lookup judges each taper by its pad
// centre's distances to the two ends and rewrites a missing or wrong
// position bit (the taper's status then holds that bit alone).
QNT_API FigTaperRec* DDM_FigTaper_GetTaperData(DDMContext* ctx, const QNFigRec* line, uint32_t position);
// Takes the line's tapers of 'mask' off into 'out' (at least 148 bytes):
// 0xC000000 both slots (the count taken), any other mask the first taper
// with a bit of it (1). 0 when the line names no page or no taper matches;
// -1 when its page is missing or empty. An emptied page is deleted, the
// line's link and every level-page entry of it emptied. Announces nothing.
QNT_API int32_t DDM_FigTaper_1TaperDel(DDMContext* ctx, QNFigRec* line, uint32_t mask, void* out);
// The live line or arc (first in level-page and record order) whose taper
// link names the page, or null.
QNT_API QNFigRec* DDM_GetFigTaperOwnerLine(DDMContext* ctx, DAMPageNo taperPage);
// The masked status of the first taper of a line or arc with a bit of the
// mask; 0 for none (and for any other record).
QNT_API uint32_t DDM_FigTaper_ExistCheck(DDMContext* ctx, const QNFigRec* rec, uint32_t mask);
// The mask when the record's own status has a bit of it (its arc-taper
// marks), else 0.
QNT_API uint32_t DDM_FigACTaper_ExistCheck(DDMContext* ctx, const QNFigRec* rec, uint32_t mask);
// Empties every level-page entry naming the taper page and deletes it (the
// owner's link is the caller's).
void FigTaperPageDelete(DDMContext* ctx, void* page);
