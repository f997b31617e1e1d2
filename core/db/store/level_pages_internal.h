// Level-page helpers shared by the figure-record slots.
#pragma once
#include "core/db/store/root_pages.h"

// The level page of 'level' in list 3 of the root, searched from the first
// entry (or from the last with fromLast), or null.
LevelPage* DDM_FindLevelPage(DDMContext* ctx, int32_t level, bool fromLast);
// A new, empty level page of 'level' appended to list 3, or null.
LevelPage* DDM_CreateLevelPage(DDMContext* ctx, int32_t level);

// The slot for a new figure record of 'level' (level 0: figure vias): the
// first deleted record or the next free one of the level's newest figure
// page, else slot 0 of a new page. The page's count covers the slot. Null
// when no page can be made.
void* DDM_FigureRecordSlot(DDMContext* ctx, int32_t level);
