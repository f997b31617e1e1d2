// Line lists of the signal strings near a box: what a search that stays in
// the box can reach, without converting the strings far from it.
#pragma once
#include <cstdint>
#include <functional>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// The string pages of the net groups the selection's first group names,
// walked as DDM_SigToDDML walks them (every level, flags kept), of which only
// the pages holding a string that comes into the box (inclusive, design
// units) are converted, each whole as DDM_SigPageToDDML converts it. A
// string comes into the box when the box around its points, its arcs' full
// circles included, grown by halfWidth(its line-table row) overlaps it. Null
// when nothing was taken.
QNT_API DDMLHead* DDM_SigToDDML_Near(DDMContext* ctx, SelectObj* sel, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                     const std::function<int32_t(int32_t lineNo)>& halfWidth);
