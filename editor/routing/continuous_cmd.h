// The continuous routing command's rubber band: a head without steps, as
// wide as half the active line plus the clearance when the clearance
// display is on (thin otherwise); the view draws it from the request's base
// point to the cursor. The old band is freed; null when the block cannot be
// had.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"

struct DDMContext;

RubberList* SigStringRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm);
