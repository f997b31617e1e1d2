// Whether a level takes part in the clearance check, read from the design's
// level table.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// 0 when bit 2 (value 4) of the level's flag word is set (the level takes
// part in the check), 1 otherwise. 'level_table' is the level table handle.
QNT_API int DRC_Get_DrcMode(const void* level_table, int16_t level);

// The reader of a level's flag word. The level table module installs its own
// accessor; until one is installed every level reads as flags 0 (not
// checked).
using DrcLevelFlagsReader = uint32_t (*)(const void* level_table, int16_t level);
QNT_API void DRC_SetLevelFlagsReader(DrcLevelFlagsReader reader);
