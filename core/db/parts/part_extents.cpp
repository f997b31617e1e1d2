// Placed extents of all parts.
#include "core/db/parts/part_extents.h"

#include "core/base/geometry/rotation.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sym_walk_internal.h"

int PartExtentRecalcAll(DDMContext* ctx) {
  if (!ctx) return 1;
  const bool viaArea = ENV_GetViaSymAreaFix(ctx) != 0;
  const int32_t viaLevel = ENV_GetViaSymAreaLevel(ctx);
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    DataPH* page = part ? dAM_GetPage(ctx->dam, part->partRecordPage) : nullptr;
    if (!page || page->dataCode != kPageCodeSymbol || page->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    auto* sym = static_cast<SymbolRec*>(DAM_GetPageData(page));
    if (sym->head & kPdpDeleted) continue;
    MinMaxRect r{};
    if (viaArea) {
      PDP_ReCalcShpDataViaMinMax(&r, ctx, sym->shapeKey, viaLevel);
    } else {
      PDP_ReCalcShpDataMinMax(&r, ctx, sym->shapeKey);
    }
    // A shape with nothing in it (a part made without one) gives an empty
    // box: the part keeps the corners it has, which its placement set.
    if (r.minx > r.maxx || r.miny > r.maxy) continue;
    const FmtXY corners[4] = {{r.minx, r.miny}, {r.maxx, r.miny}, {r.maxx, r.maxy}, {r.minx, r.maxy}};
    for (int k = 0; k < 4; ++k) {
      const FmtXY p = MrrAndRotAtGenten(corners[k].x, corners[k].y, sym->placement);
      sym->body[2 * k] = part->corners[k][0] = p.x + sym->x;
      sym->body[2 * k + 1] = part->corners[k][1] = p.y + sym->y;
    }
  }
  return 1;
}
