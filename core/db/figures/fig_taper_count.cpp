// Counting and listing the taper outlines of one figure line.
#include "core/db/figures/fig_taper_count.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/line_list.h"

int32_t DDM_GetFigTaperNum(DDMContext* ctx, const QNFigRec* line, int32_t* counts, int32_t countsSize) {
  if (!line) return 0;
  int32_t n = 0;
  // A page that comes back holds at least one taper, since an empty one is answered with null.
  void* page = drcLineTaperData(ctx, *line, &n);
  if (!page) return 0;
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    const FigTaperRec* taper = FigTaperPageRecord(page, i);
    DDMLHead* outline = DDM_FigTaper2ddml(ctx, taper, nullptr);
    const int32_t k = DDM_GetDDMLDataNum(outline);
    // The outline is built only to be counted, so it is freed in each round.
    if (outline) MemFree(nullptr, outline, "DDM_GetFigTaperNum");
    total += k;
    // Counts are added to what the array holds, so the caller sets its starting values. With
    // countsSize 3, a taper of line number 3 adds to the total only.
    if (counts && taper && taper->lineNo >= 0 && taper->lineNo < countsSize) counts[taper->lineNo] += k;
  }
  return total;
}

DDMLHead* DDM_GetFigTaperLine(DDMContext* ctx, const QNFigRec* line) {
  if (!line) return nullptr;
  void* page = drcLineTaperData(ctx, *line, nullptr);
  return page ? DDM_FigTaperPage2ddml(ctx, page) : nullptr;
}
