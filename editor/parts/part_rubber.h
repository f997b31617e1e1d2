// The rubber band of a placed part being moved: the whole part drawn from
// its shape as it will look with the new placement word.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

struct DDMContext;

// A new list (MemFree it) of the part of the list's first entry, placed by
// 'flags' about the cursor, on the view's mirror mode; *steps its step
// count. The two ignored words are kept for the callers' sake. Null when
// there is no part or the heap fails.
RubberList* MakeSingleSymRubber(DDMContext* ctx, plat::Hwnd view, const ElemPickList* list, int32_t ignored1,
                                int32_t ignored2, PlaceFlags flags, int32_t* steps);
