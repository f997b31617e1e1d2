// Planes by area: the two enumerating walks (with the lock test, and over a
// level's whole layer), whether a plane meets a polygon, the box selections
// built on them, the planes meeting a box, the polygon marking of the
// selection engine (the repaint of one plane's area is
// editor/common/plane_redraw.h).
//
// Each walk keeps its own cursor {current page, first match} by page number;
// a call with restart begins again, and calls without it then give each
// matching plane once and then null. A cursor whose page has gone restarts.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "editor/common/plane_redraw.h"

struct DDMContext;
struct DisplaySC;

// Tests of the walks: every plane passing the level tests, a point within
// the tolerance of its sides, a 4-point polygon it meets.
enum : int { kPzbWalkAll = 0, kPzbWalkPoint = 1, kPzbWalkPolygon = 4 };

// The next plane on the level (0: any) of a shown, unlocked level passing
// the mode's test of the geometry; the size limit applies. The tolerance
// comes from sc (none without one). Null at the end or for another mode.
DataPH* PzbFindNextInArea(const DisplaySC* sc, int restart, int16_t level, int mode, const FmtXY* geometry);
// The same over the level and every level of its layer and data type, locked
// levels included.
DataPH* PzbCatchNextSameLayer(const DisplaySC* sc, int restart, int16_t level, int mode, const FmtXY* geometry);
// 1 when the plane's sides cross the closed polygon of n points, one of its
// line vertices lies inside it, or (only for a plane without line vertices)
// an arc's lower left reach does; 0 otherwise, also for a polygon wholly
// inside the fill.
int PzbCrossesPolygon(const DataPH* plane, int32_t n, const FmtXY* polygon);

// ORs the bits into every plane meeting the box on the level (0: any;
// clear: the bits off every plane first); their number. The first with the
// lock test, the second over the level's layer without it.
int32_t PzbSelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits);
int32_t PzbSelectBoxSameLayer(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits);
// The page numbers of the planes meeting the box with corners a and b on any
// shown, unlocked level (page numbers stay valid across calls that make
// pages); empty when none.
std::vector<int16_t> PzbGetListInBox(FmtXY a, FmtXY b);
// ORs the bits into every plane on a shown level (unlocked with locks) that
// is neither deleted, selected nor highlighted and all of whose vertices lie
// inside the polygon (closed: the first point again at the end); their
// number.
int32_t PzbPolygonMark(DDMContext* ctx, const FmtXY* polygon, int32_t n, uint32_t bits, int locks);
