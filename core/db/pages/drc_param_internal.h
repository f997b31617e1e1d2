// The parts of the check parameter page that need the number of levels in
// use, with that number given: DDM_Init_DRCParam and DDM_ReSize_FmtDrcTable
// pass the level table's.
#pragma once
#include <cstdint>

#include "core/db/pages/drc_param.h"

// Writes the defaults: limits, flags (the two kept flags keep their value),
// error levels, output slots on with empty paths, tolerances, and level i
// with error level 0 for each entry in use.
void DrcApplyDefaults(DRCParam* page);
// Creates the page with room for 'levels' entries and none in use, applies
// the defaults, registers and caches it. Null when the store is full.
DRCParam* DrcCreatePage(DDMContext* ctx, int32_t levels);
// The design's page, created for 'levels' when missing. 1 when it exists.
int DrcInitPage(DDMContext* ctx, int32_t levels);
// Re-sizes the page to 'levels' entries (its number stays), limits the entry
// count to them and applies the defaults. The page, or null (no page, or the
// store is full: the page then stays as it was).
DRCParam* DrcResizePage(DDMContext* ctx, int32_t levels);
