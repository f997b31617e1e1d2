// A plane's contours as closed chains of figure lines and arcs: the outline
// first, then each void, in the page's record order. The plane-to-figure
// commands write them into the design; edits that rebuild a plane from
// figure chains start from them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

// One chain per contour, positions absolute, every record on the line
// number with no nets and no pin. A contour of one arc (a round void or a
// round plane) is one full circle; otherwise each straight side is a line
// and each arc one arc between its tangent points, closed back to the first
// vertex. Contours without points give an empty chain.
std::vector<std::vector<QNFigRec>> PzbPlaneFigRecords(const DataPH* plane, int32_t lineNo);
