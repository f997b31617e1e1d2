// Crossing points of two figure elements (lines and arcs), with a note per
// point of whether it lies on each element or only on its extension. The
// intersection and trimming commands and the crossing collections use them.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct QNFigRec;

// Position flags of a crossing point.
inline constexpr uint32_t kCrossOffFirst = 0x1;   // not on the first element
inline constexpr uint32_t kCrossOffSecond = 0x2;  // not on the second element

// The crossings of a and b (lines and arcs; an arc counts as its whole
// circle): 0, 1 or 2 points (lines with lines at most 1) in points[], each
// with its flags. Only the entries the result counts are written. Any other
// kind gives 0.
int PdlCrossPoints(const QNFigRec* a, const QNFigRec* b, FmtXY points[2], uint32_t flags[2]);
// As PdlCrossPoints, except that two arcs on one circle, or sharing an end
// point, give 0.
int PdlCrossPoints2(const QNFigRec* a, const QNFigRec* b, FmtXY points[2], uint32_t flags[2]);

struct DDMContext;
struct PdlCatchList;

// The figure lines and arcs in the record's box (its width included, shown
// levels, selected ones too) that cross it by PdlCrossPoints, the record
// itself passed over; null when none or when nothing could be allocated.
PdlCatchList* PdlCrossPointsAll(DDMContext* ctx, const QNFigRec* rec);
// The same by PdlCrossPoints2: arcs on one circle or sharing an end are not
// listed.
PdlCatchList* PdlCrossPointsAll2(DDMContext* ctx, const QNFigRec* rec);
