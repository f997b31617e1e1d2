// The pin creation commands: pins of a part drawn on the board, one per
// click, as a row from a start point and a direction, or as copies of a boxed
// pattern of vias, lines and fills. A pin is a figure via carrying the pin
// mark, a pin name and a pin number; pins enter the figure placement work
// list through PdlWorkAddVia (the source via is kept for generated via rows,
// numbers 1024 and up, which a converted pin takes).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// The direction of a row from the start point towards the direction point:
// along the axis of the larger difference, +X on a tie (a zero difference
// counts as positive).
FmtXY PinRowDirection(FmtXY start, FmtXY toward);
