// Searches of board texts for the generic selection: the text whose frame
// holds a point (the first in page order) or every text whose frame lies
// inside a box. The same filters as the figure searches
// (editor/figure/fig_search.h).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct TextRec;

// Marks the text at the point with 'mark'; its place (serial -1: none).
by_flag::Found PdtPick(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks);
// Marks every text inside the box; their number.
int32_t PdtBoxMark(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks);
// The frame's corners in drawing order, closed (the first again at the end).
void PdtFrame(const TextRec& t, FmtXY out[5]);
