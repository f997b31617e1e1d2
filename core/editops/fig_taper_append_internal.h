// What the single and box figure taper appends share: which end of a line
// lies in a pad, whether that end may take a taper, and the number filter of
// the pad searches.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"

// The outer x width of an aperture, 0 for none.
int32_t FigTaperOuterWidth(DDMContext* ctx, int32_t aperture);
// 1 when only the line's first point lies in the pad of the flash on the
// level, 0 when only its second point does, -1 for both or neither.
int FigTaperPadEnd(DDMContext* ctx, const QNFigRec& line, int16_t level, const QNFigRec& flash);
// Whether the end may take a new taper: the line takes tapers, and the end
// has neither a taper nor an arc-taper mark.
bool FigTaperEndFree(DDMContext* ctx, const QNFigRec& line, bool atFirst);
// The number filter of the pad searches: number kind 0 by via number, else
// by defined-via number of the record's via row; 0 or less: any.
bool FigTaperNumberPasses(DDMContext* ctx, const QNFigRec& r, int32_t numberKind, int32_t viaNo,
                          int32_t defViaNo);
