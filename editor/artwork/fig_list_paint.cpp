/*
 * Paints listed figure lines, finding each record by page serial and index at paint time, and
 * allocates work blocks of a head plus n entries.
 */
#include "editor/artwork/fig_list_paint.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_paint.h"

int32_t PdlPaintLineList(int32_t count, const FigListEntry* entries, int mode, int erase) {
  for (int32_t i = 0; i < count; ++i) {
    if (entries[i].serial == 0) continue;
    const DataPH* page = dam_GetDataInPage(kKindFigLines, entries[i].serial);
    // With 3 records on the page, only indexes 0 to 2 pass; others would point outside its
    // records.
    if (!page || entries[i].index < 0 || entries[i].index >= dam_Get_cnt_of_DataPH(page)) continue;
    const auto* rec = static_cast<const QNFigRec*>(DAM_GetPageData(const_cast<DataPH*>(page))) + entries[i].index;
    PdlPaintLine(page, rec, 0, erase ? 0 : mode);
  }
  // The list's length, skipped entries included, not the number painted.
  return count;
}

int32_t PdlPaintLineList2(int32_t count, const FigListEntry* entries, int mode, int erase) {
  return PdlPaintLineList(count, entries, mode, erase);
}

// A negative n returns null with old left untouched; n = 0 gives the head alone.
void* DimWorkAlloc(plat::Hwnd owner, void* old, int32_t n, const char* caption) {
  if (n < 0) return nullptr;
  const size_t bytes = kDimWorkHead + kDimWorkEntry * static_cast<size_t>(n);
  return old ? MemReAlloc(owner, old, bytes, caption) : MemAlloc(owner, bytes, caption);
}
