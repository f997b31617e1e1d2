// What already lies at the start or end point of a routing segment: a part
// pin, a signal line, a signal via, a figure via or a figure line, and
// whether the route connects to it (positive code) or conflicts (negative).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "core/qnt_api.h"

// Codes by the kind found first.
inline constexpr int kPntObjPin = 15;
inline constexpr int kPntObjLine = 16;
inline constexpr int kPntObjSigVia = 13;
inline constexpr int kPntObjFigVia = 2;
inline constexpr int kPntObjFigLine = 4;

// Which ends of the item are tested.
inline constexpr int kPntObjStart = 1;
inline constexpr int kPntObjEnd = 2;

// The first object at the tested ends, walked in the order pins, signal
// lines, signal vias, figure vias, figure lines: its code (+ connects, -
// conflicts) and its exact point through point (untouched for 0). skipMarked
// leaves out marked strings and marked points; allLevels lets pins and vias
// be found on a rats level. A signal via hit sets the error level.
QNT_API int DDM_SigPlace_PntObjCheck(DDMContext* ctx, const SigPlaceTmpItem* item, int whichEnds, int skipMarked,
                                     int allLevels, FmtXY* point);
