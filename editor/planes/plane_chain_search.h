// The closed chain of figure lines and arcs through a picked one: the lines
// meeting end to end on one level, followed until they come back to the
// picked line's start. Planes and voids are made from such chains.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// The one other figure line or arc with an end within one unit of the point
// on the level (deleted, selected and highlighted ones passed over); the
// record itself when it is a full circle and nothing else ends there. None
// (serial -1) when nothing or two or more others end there.
by_flag::Found PzbFigNextLine(DDMContext* ctx, by_flag::Found self, FmtXY point, int16_t level);

// The closed chain through the record, the record first, in chain order.
// *level not 0 on entry: a record on another level is refused. *level gets
// the level of the record's page. Empty when the chain is open or branches;
// the records' work words used as marks are cleared on every path.
std::vector<by_flag::Found> PzbFigChainCollect(DDMContext* ctx, DataPH* page, QNFigRec* rec, int16_t* level);
