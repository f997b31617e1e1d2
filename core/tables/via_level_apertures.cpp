/*
 * Turns a via row's aperture words, which are stored per via layer, into an array indexed by
 * level, optionally moved to each level's swap level.
 */
#include "core/tables/via_level_apertures.h"

#include <algorithm>

#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

void DDM_Get_AptNoTbl(DDMContext* ctx, int mirrored, int32_t viaNo, int32_t table[kAptNoTblEntries]) {
  DataPH* levels = TLV_Of(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!levels || !row || !table) return;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  // The cap of 1000 keeps both the level and its swap level inside the caller's 1001 entries.
  const int32_t last = std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1);
  for (int16_t level = 1; level <= last; ++level) {
    int16_t at = level;
    if (mirrored && viaNo < 1024) {
      // A swap level outside the levels in use has no entry to take it.
      at = TLV_GetSwapLevel(levels, level);
      if (at < 1 || at > last) continue;
    }
    table[at] = TVT_Get_AptNo_Level(layers, row, level);
  }
}
