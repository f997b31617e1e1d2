// Walks over the design's records that the via and text-line tables need:
// every record of the data pages of one page code listed in the level pages
// of the root's level list, and every live signal via of the design.
#pragma once
#include <cstdint>
#include <functional>

#include "core/db/store/design_context.h"

struct SigVia;

// Calls fn(page header, record) for records 0..count - 1 of every page of
// 'pageCode' reached through the level pages (count bounded by the page's
// size). Entries that name no page are skipped. The number of records visited.
int64_t TBL_ForEachLevelRecord(DDMContext* ctx, uint32_t pageCode, uint32_t recordBytes,
                               const std::function<void(DataPH*, char*)>& fn);
// Calls fn(via, net number) for every signal via not marked deleted: the
// nets of the root's list in order, their via pages, the records of each.
void TBL_ForEachLiveSigVia(DDMContext* ctx, const std::function<void(SigVia*, int32_t)>& fn);
