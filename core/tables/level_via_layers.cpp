// Via-layer links of the level table (see the header). They live with the
// via-layer table because they read its rows.
#include "core/tables/level_via_layers.h"

#include <algorithm>

#include "core/tables/level_table_internal.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

int TLV_ViaLayerNoInit(DDMContext* ctx) {
  int32_t last = 0;
  LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &last);
  void* vias = DDM_Open_ViaTable(ctx);
  if (!levels) return 1;
  for (int32_t j = 1; j <= last; ++j)
    if (levels[j].number != 0) levels[j].viaLayerIdx = 0;
  if (!vias) return 1;
  const ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vias);
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    if (rows[i].layer <= 0) continue;
    for (int32_t j = 1; j <= last; ++j) {
      LevelRec& level = levels[j];
      if (level.number != 0 && level.layer > 0 && level.layer == rows[i].layer &&
          (level.levelCode & 0xF) == (rows[i].levelCode & 0xF))
        level.viaLayerIdx = i;
    }
  }
  return 1;
}

int32_t TLV_NextFlashLevel(void* t, int32_t k) {
  int32_t last = 0;
  const LevelRec* levels = TLV_LevelRows(static_cast<DataPH*>(t), &last);
  for (int32_t j = 1; j <= last; ++j) {
    const LevelRec& level = levels[j];
    if (level.number > std::max(k, 0) && level.layer > 0 && TVT_IsFlushDataLevelCode(level.levelCode))
      return level.number;
  }
  return -1;
}
