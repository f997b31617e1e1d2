// Level lookups of the clearance checks (see the header).
#include "core/tables/check_levels.h"

#include <algorithm>

int drcGetSignalViaLevNo(int routing, int16_t layer, int16_t level, int32_t levelCount, const LevelRec* rows,
                         int32_t* viaLayer) {
  const uint32_t wanted = routing ? kLevDataTypeRouting : kLevDataTypeRouting2;
  for (int32_t k = level + 1; k <= levelCount; ++k) {
    const LevelRec& r = rows[k];
    // The test for layer 0 keeps a caller's layer of 0 from matching rows without a layer. Only
    // the low four bits of levelCode count, so 0x12 is routing.
    if (!(r.flags & kLevFlagDrc) || r.layer == 0 || r.layer != layer || (r.levelCode & 0xF) != wanted) continue;
    *viaLayer = r.viaLayerIdx;
    return 1;
  }
  return 0;
}

int32_t drcLevelsInUse(const DataPH* t) {
  if (!t) return 0;
  // Row 0 takes a place too: a page holding 10 rows ends at level 9, so a stored count of 50 gives
  // 9.
  const int64_t rowsHeld = (int64_t{t->pageSize} - kDataPHBytes - int64_t{kLevelRowsOffset}) / int64_t{kLevelRowBytes};
  constexpr int64_t kLastLevel = 32766;  // level numbers are 16-bit
  return static_cast<int32_t>(
      std::clamp<int64_t>(TLV_Get_Level_UseNum(t), 0, std::clamp<int64_t>(rowsHeld - 1, 0, kLastLevel)));
}
