// Counting and listing the taper outlines of one figure line: what the
// part-library writer and the part registration summary take from a line's
// tapers.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DDMLHead;

// The number of outline elements of the line's tapers (0 without tapers).
// When 'counts' is given, each taper's element count is also added to
// counts[its line-table number], for numbers 0 to countsSize - 1 (others are
// counted in the total only).
QNT_API int32_t DDM_GetFigTaperNum(DDMContext* ctx, const QNFigRec* line, int32_t* counts, int32_t countsSize);
// The outlines of every taper of the line as one line list (the caller frees
// it with MemFree), or null when the line has no tapers.
QNT_API DDMLHead* DDM_GetFigTaperLine(DDMContext* ctx, const QNFigRec* line);
