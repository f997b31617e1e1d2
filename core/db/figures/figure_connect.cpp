/*
 * Searches the design's figure lines and arcs by exact or near end points. Both searches run
 * through ForFigureLines, which goes from the root's list 2 to the level pages and their line
 * pages, and hands on the live records of the pages a filter takes. Hits are gathered as page and
 * index references in a heap array that grows by one entry at a time and passes to the caller. The
 * via search also updates each hit's work marks, which later calls read, so its result depends on
 * the calls before it.
 */
#include "core/db/figures/figure_connect.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "core/tables/via_level_apertures.h"

namespace {

FmtXY EndOf(const QNFigRec* r, int m) {
  return m == 0 ? FmtXY{r->u.ends.x1, r->u.ends.y1} : FmtXY{r->u.ends.x2, r->u.ends.y2};
}

// The block is the list header followed by the references, so the first call allocates room for
// both. On failure the list pointer and count stay as they were, and what was gathered can still
// be returned.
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

// Calls each(header, index) for every figure line page record of the design
// whose page the filter takes.
template <typename Take, typename Each>
void ForFigureLines(DDMContext* ctx, Take take, Each each) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  const int32_t levelPages = root ? std::max(root->lists[2].count, 0) : 0;
  for (int32_t li = 0; li < levelPages; ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (!h || h->dataCode != kPageCodeFigLinePage || !take(h)) continue;
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
      const int32_t count = FigPageRecordCount(h, sizeof(QNFigRec));
      for (int32_t ri = 0; ri < count; ++ri)
        if (!FigIsDeleted(recs[ri])) each(h, ri, recs[ri]);
    }
  }
}

}  // namespace

ViaConnectLin* DMD_GetViaConnectLin(DDMContext* ctx, int32_t x, int32_t y, int32_t viaNo, int mirrored, int,
                                    int32_t* count) {
  if (count) *count = 0;
  if (!ctx) return nullptr;
  int32_t apertures[kAptNoTblEntries]{};
  DDM_Get_AptNoTbl(ctx, mirrored, viaNo, apertures);
  ViaConnectLin* out = nullptr;
  int32_t n = 0;
  auto take = [&](const DataPH* h) {
    const int32_t level = h->key[0].value;
    // The range is tested first because the level indexes the table. Level 0 never passes.
    return level >= 1 && level < kAptNoTblEntries && apertures[level] > 0;
  };
  ForFigureLines(ctx, take, [&](DataPH* h, int32_t ri, QNFigRec& r) {
    if (r.work == 3) return;
    // Work 1 means the start is taken, 2 the end, 3 both. A line marked 1 with both ends on the
    // point therefore counts only as an end hit.
    const bool atStart = r.work != 1 && r.u.ends.x1 == x && r.u.ends.y1 == y;
    const bool atEnd = r.work != 2 && r.u.ends.x2 == x && r.u.ends.y2 == y;
    if (!atStart && !atEnd) return;
    auto* grown = static_cast<ViaConnectLin*>(
        out ? MemReAlloc(ctx->owner, out, sizeof(ViaConnectLin) * size_t(n + 1), "DMD_GetViaConnectLin")
            : MemAlloc(ctx->owner, sizeof(ViaConnectLin), "DMD_GetViaConnectLin"));
    if (!grown) return;
    out = grown;
    // Marked only once the entry has room, so a line that could not be listed keeps its ends free.
    // An unmarked line with both ends here goes from 0 to 3.
    r.work += (atStart ? 1 : 0) + (atEnd ? 2 : 0);
    out[n] = ViaConnectLin{};
    out[n].rec = FigRecRef{h->pageNo, ri};
    out[n].startHit = atEnd ? 0 : 1;  // the end hit wins
    out[n].endHit = atEnd ? 1 : 0;
    ++n;
  });
  if (count) *count = n;
  return out;
}

FigRecRefList* DDM_QnLin_ConnectCatch(DDMContext* ctx, const DataPH* page, const QNFigRec* line, int32_t* firstEnd,
                                      int32_t* lastEnd, int32_t* firstOwnEnd, int32_t* lastOwnEnd) {
  if (!ctx || !page || !line) return nullptr;
  const int32_t level = page->key[0].value;
  FigRecRefList* list = nullptr;
  bool full = false;
  ForFigureLines(ctx, [&](const DataPH* h) { return h->key[0].value == level; },
                 [&](DataPH* h, int32_t ri, QNFigRec& c) {
                   // The line is recognised by address, so it must be the stored record itself; a
                   // copy would be found to meet its own original.
                   if (&c == line || full) return;
                   for (int m = 0; m < 2; ++m)
                     for (int a = 0; a < 2; ++a) {
                       const FmtXY pc = EndOf(&c, m), pl = EndOf(line, a);
                       if (!IsNearlyPoint(pc.x, pc.y, pl.x, pl.y)) continue;
                       // Taken before Append, which makes the list non-null.
                       const bool first = !list;
                       if (!Append(ctx, &list, FigRecRef{h->pageNo, ri})) {
                         full = true;
                         return;
                       }
                       // With a single pair only the first outputs are written; the last ones keep
                       // what the caller put there. Null outputs are skipped.
                       if (int32_t* endOut = first ? firstEnd : lastEnd) *endOut = m;
                       if (int32_t* ownOut = first ? firstOwnEnd : lastOwnEnd) *ownOut = a;
                     }
                 });
  return list;
}
