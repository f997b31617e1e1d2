// Level lookups of the clearance checks.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "core/tables/level_table.h"

inline constexpr uint32_t kLevDataTypeRouting = 2;
inline constexpr uint32_t kLevDataTypeRouting2 = 15;

// The partner of a level on the same physical layer: the first level after
// 'level' (up to levelCount; rows[k] holds level k) that the check covers,
// whose nonzero layer equals 'layer' and whose data type is routing (routing
// set) or routing 2 (routing clear). *viaLayer gets its via-layer index and 1
// is returned; 0 when there is none.
// The levels in use (levels 1..n) of a level table, bounded by the rows its
// page holds: the count is a word of a page that may come from a file.
QNT_API int32_t drcLevelsInUse(const DataPH* t);
QNT_API int drcGetSignalViaLevNo(int routing, int16_t layer, int16_t level, int32_t levelCount, const LevelRec* rows,
                                 int32_t* viaLayer);
