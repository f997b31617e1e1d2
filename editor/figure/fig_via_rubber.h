// The pad outline that follows the cursor while a command asks where a via
// (or a pin shaped like one) goes: a rubber-band list (fig_rubber.h) of steps
// relative to the cursor, centred at the cursor minus (dx, dy). The caller
// hands the list to its input request, which then owns it.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"

// The outline of the active via of the via table; null when the via has no
// pad to show or memory is short.
RubberList* PdlMakeViaRubber(int32_t dx, int32_t dy);
// The same for the via number given.
RubberList* PdlMakeViaRubber2(int32_t dx, int32_t dy, int32_t viaNo);
