// Level-page helpers shared by the figure-record slots.
#pragma once
#include "core/db/store/root_pages.h"

// The level page of 'level' in list 3 of the root, searched from the first
// entry (or from the last with fromLast), or null.
LevelPage* DDM_FindLevelPage(DDMContext* ctx, int32_t level, bool fromLast);
// A new, empty level page of 'level' appended to list 3, or null.
LevelPage* DDM_CreateLevelPage(DDMContext* ctx, int32_t level);
