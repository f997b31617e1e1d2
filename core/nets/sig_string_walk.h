// Walking the string records of a signal-string page one by one.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Calls fn(string) for each string record of the page data, in order, up to
// its record count or the end record.
QNT_API void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user);

// The points a string record holds: its used count within its capacity and
// its length.
QNT_API int32_t SIG_StringPoints(const void* string);

// The box {minx, miny, maxx, maxy} of a string's points grown by 'grow' on
// every side, when its points bound what it draws: only straight segments,
// chamfers and fillets (no arc, no taper). False for a string they do not
// bound, or one without points.
QNT_API bool SIG_PlainStringBox(const void* string, int64_t grow, int64_t box[4]);
