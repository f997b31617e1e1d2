// Setting the via display slots (level and colour) of a via table page.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// Slot n's level: 0, storing nothing, for n outside 0..5 or a level above 128
// (negative levels are taken); else 1.
QNT_API int TblOut_SetItemKind(void* viaTable, int32_t n, int16_t level);
// Slot n's colour: 1, or 0 for n outside 0..5.
QNT_API int TblOut_SetItemValue(void* viaTable, int32_t n, int16_t colour);
