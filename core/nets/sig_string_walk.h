// Walking the string records of a signal-string page one by one.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Calls fn(string) for each string record of the page data, in order, up to
// its record count or the end record.
QNT_API void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user);
