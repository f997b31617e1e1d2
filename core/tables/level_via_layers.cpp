// Via-layer links of the level table (see the header). They live with the
// via-layer table because they read its rows.
#include "core/tables/level_via_layers.h"

#include "core/tables/via_layer_table.h"
#include "core/tables/via_neighbour_tables.h"
#include "core/tables/via_table.h"

int TLV_ViaLayerNoInit(DDMContext* ctx) {
  void* levels = nbr::LevelTableOf(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  if (!levels) return 1;
  int32_t last = nbr::LevelLast(levels);
  // Clearing comes before the check on the via table, so a design without one ends with no links
  // instead of stale ones.
  for (int32_t j = 1; j <= last; ++j) nbr::SetViaLayerIdx(levels, j, 0);
  if (!vias) return 1;
  const ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vias);
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    if (rows[i].layer <= 0) continue;
    // No break here: a level takes each matching row in turn and the highest one stays, so rows 3
    // and 7 both matching leaves 7. Only the low four bits of the codes count, so 0x12 matches
    // 0x02.
    for (int32_t j = 1; j <= last; ++j) {
      int16_t layer = nbr::Layer(levels, j);
      if (layer > 0 && layer == rows[i].layer && (nbr::LevelCode(levels, j) & 0xF) == (rows[i].levelCode & 0xF))
        nbr::SetViaLayerIdx(levels, j, i);
    }
  }
  return 1;
}

int32_t TLV_NextFlashLevel(void* t, int32_t k) {
  int32_t last = nbr::LevelLast(t);
  // Passing back the -1 that ends a walk starts it again at level 1, so callers must stop there.
  for (int32_t j = k < 0 ? 1 : k + 1; j <= last; ++j)
    if (nbr::Layer(t, j) > 0 && TVT_IsFlushDataLevelCode(nbr::LevelCode(t, j))) return j;
  return -1;
}
