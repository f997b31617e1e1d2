// Level lookups of the clearance checks (see the header).
#include "core/tables/check_levels.h"

int drcGetSignalViaLevNo(int routing, int16_t layer, int16_t level, int32_t levelCount, const LevelRec* rows,
                         int32_t* viaLayer) {
  const uint32_t wanted = routing ? kLevDataTypeRouting : kLevDataTypeRouting2;
  for (int32_t k = level + 1; k <= levelCount; ++k) {
    const LevelRec& r = rows[k];
    if (!(r.flags & kLevFlagDrc) || r.layer == 0 || r.layer != layer || (r.levelCode & 0xF) != wanted) continue;
    *viaLayer = r.viaLayerIdx;
    return 1;
  }
  return 0;
}
