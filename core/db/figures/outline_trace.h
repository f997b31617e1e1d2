// Outline extraction: one closed outline traced from loose figure lines and
// arcs, as a list of points in which every arc is replaced by division
// points; the arc and circle division; the used marks of the trace.
//
// Points are equal only when both coordinates are equal: no tolerance.
// Nothing here writes a figure record: the used marks live in a set of this
// module (page records by page and index, array records by address).
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

#pragma pack(push, 4)
struct OutlinePoint {
  int32_t x, y;
};
#pragma pack(pop)

// A heap block (MemAlloc): a 32-bit count, then the points. The count word
// is written when a trace closes; while points are appended the count is
// carried by the caller. Freed with MemFree by whoever receives it.
struct OutlinePointList {
  int32_t count;
};
static_assert(sizeof(OutlinePointList) == 4);
inline OutlinePoint* OutlinePoints(OutlinePointList* list) {
  return reinterpret_cast<OutlinePoint*>(reinterpret_cast<char*>(list) + sizeof(OutlinePointList));
}

// The arc division mode: 0 the fine step, anything else the coarse one (half
// the radius). Stores it and returns it.
QNT_API int OutlineModeSet(int mode);
QNT_API int OutlineMode();

// Clears every used mark; the number of live figure records on every figure
// page of every level.
QNT_API int32_t FigLineUsedClear();
// Marks or unmarks a record of a caller's array as used.
QNT_API void OutlineArrayMarkUsed(const QNFigRec* rec, int used);
// Clears the used marks of the first count records of an array.
QNT_API void OutlineArrayMarksClear(const QNFigRec* array, int32_t count);

// The first record of the level's figure pages (page order, record order)
// that is live, not a full circle and not marked used, whose start (checked
// first) or end equals (x, y); *end 0 for the start, 1 for the end. Null when
// none.
QNT_API QNFigRec* FigLineFindAtPoint(int32_t x, int32_t y, int* end, int16_t level);
// The same over the first count records of an array, in array order.
QNT_API QNFigRec* OutlineSegFindNext(int32_t x, int32_t y, int* end, QNFigRec* array, int32_t count);

// Appends an arc's division points after the first *count points of the list
// (a new list when null) and raises *count by their number: with *count 0 the
// arc is taken from its end toward its start. A null record or a line
// changes nothing. Returns the list, which may have moved; null when the
// heap failed (the old list is then freed and *count is 0).
QNT_API OutlinePointList* OutlinePointsAppend(const QNFigRec* rec, OutlinePointList* list, int32_t* count);

// Division of an arc (kind 1314 counterclockwise, any other clockwise) from
// its start to its end about its centre: a MemAlloc block of n + 2 points, the
// first *n valid (the start and the inner points); the point on the end angle
// and the exact end follow, outside the count. Null when the heap failed.
QNT_API OutlinePoint* ArcDivide(int16_t kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                                int32_t radius, int32_t* n);
// The same for a full circle through the start point.
QNT_API OutlinePoint* CircleDivide(int16_t kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex,
                                   int32_t ey, int32_t radius, int32_t* n);

// Traces the first closed outline on the level's figure pages: the first
// segment that closes, in page and record order, wins. The finished list
// (count written), its segments left marked; null when none closes (the
// marks are then cleared).
QNT_API OutlinePointList* FigLineTraceOutline(int16_t level);
