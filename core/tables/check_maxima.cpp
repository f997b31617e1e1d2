// The largest sizes and clearances of a design (see the header).
#include "core/tables/check_maxima.h"

#include <algorithm>

#include "core/tables/aperture_table.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_levels.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"

int32_t drcMaxHollSize(DDMContext* ctx) {
  int32_t m = 0;
  const int32_t n = THL_Get_HoleTbl_UseNum(ctx);
  // Starting from 0 with null rows skipped, an empty table gives 0.
  for (int32_t k = 1; k <= n; ++k)
    if (const HoleTblRec* r = THL_Get_HoleTblRec(ctx, k)) m = std::max(m, r->sizeX);
  return m;
}

// Apertures of shared use count towards both this width and the line width.
int32_t drcMaxPadApertureWidth(DDMContext* ctx) { return TSZ_GetMaxOutWidthXOfUse(ctx, kTszUseFlash); }
int32_t drcMaxLineApertureWidth(DDMContext* ctx) { return TSZ_GetMaxOutWidthXOfUse(ctx, kTszUseLine); }

int32_t drcMaxSearchClearance(DDMContext* ctx) {
  return drcMaxSearchClearanceBy(
      ctx,
      [](void*, int16_t level, int32_t a, int32_t b) {
        int32_t v = -1;
        drcClearanceGet(level, a, b, &v);
        return v;
      },
      nullptr);
}

// Takes the levels from ctx and leaves each clearance to lookup, which gets user back unchanged.
int32_t drcMaxSearchClearanceBy(DDMContext* ctx, DrcLevelClearanceFn lookup, void* user) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return 0;
  constexpr int32_t kPairs[][2] = {{18, 19}, {32, 18}, {48, 18}, {18, 17}};
  // Starting at 0 makes a missing clearance (-1) lose: lookups of -1, 200, 150 and -1 give 200,
  // and four misses leave 0.
  int32_t m = 0;
  const int32_t levels = drcLevelsInUse(t);
  for (int32_t k = 1; k <= levels; ++k) {
    // A nonzero mode leaves the level out. The cast loses nothing, as drcLevelsInUse stops at
    // 32766.
    if (TLV_Get_DrcMode(t, static_cast<int16_t>(k)) != 0) continue;
    for (const auto& p : kPairs) m = std::max(m, lookup(user, static_cast<int16_t>(k), p[0], p[1]));
  }
  return m;
}
