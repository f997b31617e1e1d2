// Defined vias for the program tests' boards: the design switched to them,
// defined via 1 with lands of every kind on its first levels, the via layers
// of those levels given their defined-via levels, and a generated row.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"

namespace tolva::program {

// Levels 1..levels sit on via layers 1..levels, each with the defined-via
// level of its number; defined via 1 (drill 1) has aperture 2 for every kind
// of land on those defined-via levels. Returns the number of a generated row
// of defined via 1 with connected lands on via layers 1 and 2, or 0 when a
// table is missing.
inline int32_t UseDefinedVias(DDMContext* ctx, int16_t levels) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx));
  void* defs = DDM_Open_DefViaTable(ctx);
  DefViaTblRec* d = defs ? TDV_Get_DefViaTblRec(defs, 1) : nullptr;
  if (!lt || !layers || !d) return 0;
  for (int16_t k = 1; k <= levels; ++k) {
    TLV_SetViaLayerIdx(lt, k, k);
    layers[k].defViaLevel = k;
  }
  static_cast<DefViaTableHead*>(defs)->useSwitch = 1;
  d->drills[0] = 1;
  for (int g = 1; g <= levels; ++g)
    for (int k = 0; k < kDefViaPadKinds; ++k) d->apertures[g][k] = 2;
  QNViaTblRec gen{};
  gen.defViaNo = 1;
  gen.drlNo = 1;
  gen.apt[1] = gen.apt[2] = TVT_MakeAptNo(0, 1, 2);
  const int32_t row = TVT_AddViaTblRec(ctx, &gen);
  return row >= kViaFirstGenerated ? row : 0;
}

}  // namespace tolva::program
