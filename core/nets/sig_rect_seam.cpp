/*
 * Measures a taper by expanding it into a temporary line list, merging the end points of its lines
 * into one box, and freeing the list before returning.
 */
#include "core/nets/sig_rect_seam.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_lines.h"

int SigRectTaperOutline(DDMContext* ctx, const void* taper, MinMaxRect* box) {
  DDMLHead* list = DDM_SigTaper2ddml(ctx, static_cast<const SigTaper*>(taper), nullptr);
  const int32_t n = DDM_GetDDMLDataNum(list);
  for (int32_t i = 0; i < n; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    const int32_t x1 = f.u.ends.x1, y1 = f.u.ends.y1, x2 = f.u.ends.x2, y2 = f.u.ends.y2;
    const MinMaxRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // The first line sets the box, so what the caller left in it never counts; without lines it
    // stays untouched.
    if (i == 0) {
      *box = r;
    } else {
      box->minx = std::min(box->minx, r.minx);
      box->miny = std::min(box->miny, r.miny);
      box->maxx = std::max(box->maxx, r.maxx);
      box->maxy = std::max(box->maxy, r.maxy);
    }
  }
  MemFree(ctx ? ctx->owner : nullptr, list, "SigRectTaperOutline");
  return n > 0;
}
