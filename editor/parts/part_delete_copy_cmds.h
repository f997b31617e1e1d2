// The copies of the part copy command: each round of the count copies every
// entry present at the call along the vector, with new element numbers.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

class PartEditKind;

// Appends n rounds of copies (entry state 4, empty assign names, locked bit
// kept) to *list, which may move; 1, also for an empty list. 0 when a page
// or the pins cannot be made: this call's copies are then deleted again and
// the list is as it was. The copies are shown; with 'held', they join its
// batch as added parts.
int PdpPickListCopy(DDMContext* ctx, plat::Hwnd view, ElemPickList** list, FmtXY from, FmtXY to, int32_t n,
                    PartEditKind* held = nullptr);
