/*
 * Gathers the page numbers part by part in index order, passing over empty part places; a part
 * without such pages adds nothing.
 */
#include "core/nets/pin_figure_pages.h"

#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

std::vector<DAMPageNo> PinFigurePageList(DDMContext* ctx) {
  std::vector<DAMPageNo> pages;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k)
    if (SymPlace* part = SymPartAt(ctx, k))
      ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { pages.push_back(DAM_GetPageNo(ctx->dam, page)); });
  return pages;
}
