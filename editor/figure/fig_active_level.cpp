/*
 * Reads the active level out of the context's level table.
 */
#include "editor/figure/fig_active_level.h"

#include "core/tables/level_table.h"

int16_t FigActiveLevel(DDMContext* ctx) {
  const DataPH* levels = TLV_Of(ctx);
  return levels ? TLV_GetActiveLevel(levels) : int16_t{0};
}
