/*
 * Resolves a placed pin's index to a pad record by going from the part's shape index page to the
 * first pad page it lists.
 */
#include "core/db/parts/shape_pin_adr.h"

#include "core/db/parts/part_records.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/sym_place.h"

namespace {
constexpr int32_t kShapePinsLooked = 8000;
}

QNFigRec* DDM_GetShapePinAdr(DDMContext* ctx, const SymPlace* part, int32_t index) {
  if (!ctx || !part || index < 0 || index >= kShapePinsLooked || IsPagenoEmpty(part->shapeIndexPage)) return nullptr;
  void* p = DAM_GetPage(ctx->dam, part->shapeIndexPage);
  if (!p || DAM_GetPageCode(p) != kPageCodeShapeIndex) return nullptr;
  auto* shape = static_cast<FmtSymShape*>(p);
  for (int32_t i = 0, n = DDM_ShapeIndexCount(shape); i < n; ++i) {
    const DAMPageNo no = ShapeIndexPages(shape)[i];
    DataPH* h = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no);
    // Missing pages and pages of other kinds are passed over, but the first pad page decides
    // alone: an index beyond its records gives null and later pad pages are not tried.
    if (!h || h->dataCode != kPageCodeShapeVia) continue;
    return index < PdpRecCount(h, 60) ? &PdpRecords<QNFigRec>(h)[index] : nullptr;
  }
  return nullptr;
}
