/*
 * Tests a bundle's ends one by one against the shift and stops at the first that cannot take it,
 * so *error describes that end alone; nothing is moved here.
 */
#include "core/editops/bundle_edit.h"

#include "core/db/figures/via_kind.h"
#include "core/editops/move_common.h"

int DDM_Bundle_CheckMoveVia(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx, int32_t dy,
                            int* error) {
  if (error) *error = 0;
  // Missing ends give 0 with *error still 0, unlike a refused move.
  if (!ends) return 0;
  const FmtXY size = DDM_MoveSymMultiCommon_GetViaSize(ctx);
  auto fail = [&](int code) {
    if (error) *error = code;
    return 0;
  };
  for (int32_t i = 0; i < ends->count; ++i) {
    const BundleTanRec& e = ends->rec[i];
    // Added in 64 bits so that a large shift cannot overflow; narrowed only after the area test.
    const int64_t x = int64_t{e.x} + dx, y = int64_t{e.y} + dy;
    if (!e.viaNo) {
      if (!InWorkArea(x, y)) return fail(-6);
      continue;
    }
    const FmtXY v = PDV_GetViaMaxSize(ctx, e.viaNo);
    if (!InWorkArea(x - v.x, y - v.y) || !InWorkArea(x + v.x, y + v.y)) return fail(-6);
    const FmtXY to{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (DDM_MoveSymMultiCommon_CheckDupliPin(ctx, to, e.viaNo, mark, size.x, size.y) ||
        DDM_MoveSymMultiCommon_CheckDupliQnVia(ctx, to, e.viaNo, mark, size.x, size.y))
      return fail(-5);
  }
  return 1;
}
