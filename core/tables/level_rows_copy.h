// A copy of the level table's rows as they are before the level table is
// edited, from which the via layers are rebuilt after the edit.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// A zeroed block of 1,001 level rows holding rows 0..n of the design's level
// table (n the levels in use, in *count); freed with MemFree. Null (count 0)
// without a level table or when memory ran out.
QNT_API void* TLV_KeepLevelRows(DDMContext* ctx, int32_t* count);
