// The pin creation commands: pins of a part drawn on the board, one per
// click, as a row from a start point and a direction, or as copies of a boxed
// pattern of vias, lines and fills. A pin is a figure via carrying the pin
// mark, a pin name and a pin number.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

// Appends one pin via to the figure placement work list and draws it: the
// status bits, via number, defined-via number, pin number, name and source
// via as given. 1 added; 0 refused (list full or refusing additions).
int PinWorkAddVia(uint32_t status, FmtXY at, int32_t viaNo, int32_t defViaNo, int16_t pinNo, const char* name,
                  int32_t sourceVia);

// The direction of a row from the start point towards the direction point:
// along the axis of the larger difference, +X on a tie (a zero difference
// counts as positive).
FmtXY PinRowDirection(FmtXY start, FmtXY toward);
