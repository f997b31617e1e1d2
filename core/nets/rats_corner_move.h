// Moving one end of a selected rats line.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Moves the second end (secondEnd not 0) or the first end of the rats of
// entry (g, c) to (x, y), stores its new length and gives the pin and via of
// the net at the moved end a pad on the rats's level. 1 when moved; 0 for a
// null list, indexes out of range, an entry that names no rats, or a new
// length below the environment's minimum line length (nothing changed).
QNT_API int DDM_SigRatsCornerMove(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t x, int32_t y,
                                  int secondEnd);
