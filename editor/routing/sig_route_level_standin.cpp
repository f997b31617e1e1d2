// The switch to the other designated routing level (see
// sig_route_level_standin.h).
#include "editor/routing/sig_route_level_standin.h"

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"

// Scans the table from level 1 up and hands its choice to TLV_SetActiveLevel. Each later match
// overwrites the earlier one: with levels 2, 5 and 7 designated, both 2 and 5 lead to 7, while 7
// leads to 5.
int SigSetRouteLevel(DDMContext* ctx, int16_t level) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t) return 0;
  int16_t next = level;
  const int32_t used = TLV_Get_Level_UseNum(t);
  for (int32_t k = 1; k <= used && k <= INT16_MAX; ++k) {
    const auto l = static_cast<int16_t>(k);
    const uint32_t type = TLV_GetLevCode_DatType(t, l);
    const uint32_t status = TLV_GetLevStatus(t, l);
    if ((type == 2 || type == 15) && (status & kLevStatusListed) && (status & kLevStatusListPos) && l != level)
      next = l;
  }
  return TLV_SetActiveLevel(t, next);
}
