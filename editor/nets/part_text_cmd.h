// Texts made from placed parts: the assign name or the part name of every
// part in a box at its origin, or of one picked part (or the name of one
// picked pin) dragged to a position, one after the other.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// The rubber band of a pin-name text: a leader from the pin to the cursor,
// then the strokes of the list's last text as they follow the cursor with
// the text's origin at base. Null when the heap fails.
RubberList* PztMakePinNoRubber(DDMContext* ctx, const ElemPickList* list, int32_t baseX, int32_t baseY, int32_t pinX,
                               int32_t pinY);
