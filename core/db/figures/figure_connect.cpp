#include "core/db/figures/figure_connect.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"

namespace {

FmtXY EndOf(const QNFigRec* r, int m) {
  return m == 0 ? FmtXY{r->u.ends.x1, r->u.ends.y1} : FmtXY{r->u.ends.x2, r->u.ends.y2};
}

bool Append(DDMContext* ctx, FigRecRefList** list, FigRecRef ref) {
  const int32_t n = *list ? (*list)->count : 0;
  const size_t bytes = sizeof(FigRecRefList) + sizeof(FigRecRef) * size_t(n + 1);
  auto* grown = static_cast<FigRecRefList*>(*list ? MemReAlloc(ctx->owner, *list, bytes, "DDM_QnLin_ConnectCatch")
                                                  : MemAlloc(ctx->owner, bytes, "DDM_QnLin_ConnectCatch"));
  if (!grown) return false;
  FigRecRefs(grown)[n] = ref;
  grown->count = n + 1;
  *list = grown;
  return true;
}

}  // namespace

FigRecRefList* DDM_QnLin_ConnectCatch(DDMContext* ctx, const DataPH* page, const QNFigRec* line, int32_t* firstEnd,
                                      int32_t* lastEnd, int32_t* firstOwnEnd, int32_t* lastOwnEnd) {
  if (!ctx || !page || !line) return nullptr;
  const int32_t level = page->key[0].value;
  FigRecRefList* list = nullptr;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  const int32_t levelPages = root ? std::max(root->lists[2].count, 0) : 0;
  for (int32_t li = 0; li < levelPages; ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (!h || h->dataCode != kPageCodeFigLinePage || h->key[0].value != level) continue;
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
      const int32_t count = FigPageRecordCount(h, sizeof(QNFigRec));
      for (int32_t ri = 0; ri < count; ++ri) {
        const QNFigRec* c = &recs[ri];
        if (c == line || FigIsDeleted(*c)) continue;
        for (int m = 0; m < 2; ++m)
          for (int a = 0; a < 2; ++a) {
            const FmtXY pc = EndOf(c, m), pl = EndOf(line, a);
            if (!IsNearlyPoint(pc.x, pc.y, pl.x, pl.y)) continue;
            const bool first = !list;
            if (!Append(ctx, &list, FigRecRef{h->pageNo, ri})) return list;
            int32_t* endOut = first ? firstEnd : lastEnd;
            int32_t* ownOut = first ? firstOwnEnd : lastOwnEnd;
            if (endOut) *endOut = m;
            if (ownOut) *ownOut = a;
          }
      }
    }
  }
  return list;
}
