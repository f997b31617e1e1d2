// Intersection creation: figure lines and arcs split at the points where
// they cross other figure elements. The split pieces are held in the figure
// placement work list until the next pick, the end of the command or a mode
// change registers them; a back step takes them back.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

struct DDMContext;
struct PdlCatchList;
struct QNFigRec;

// The arc length of a counterclockwise piece from 'from' to 'to'.
int32_t CrossArcLength(FmtXY centre, int32_t radius, FmtXY from, FmtXY to);
// True when the points are closer than 3 units.
bool CrossPointClose(FmtXY p, FmtXY q);

// The split points of an element in order along it, cleaned (duplicates,
// its own ends and points within 3 units of a neighbour taken out): empty
// when a piece would be shorter than lineLenMin.
std::vector<FmtXY> CrossSplitPoints(const QNFigRec& rec, std::vector<FmtXY> points, int32_t lineLenMin);

// Splits every element of the list into the work list: 1 done, 0 the work
// list overflowed (the message shown; the caller takes everything back).
int CrossSplitList(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* list);
