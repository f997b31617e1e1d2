// The rubber band of a part as its outline box only.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/qnt_api.h"

// A closed five-step outline relative to the cursor: a move to (min x, min y),
// then lines to (max x, min y), (max x, max y), (min x, max y) and back, each
// point placed by the flag word; the head's base offset is the base point.
// Null when the heap refuses.
QNT_API RubberList* PdpMakeBoxRubber(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, FmtXY base,
                                     PlaceFlags flags);
