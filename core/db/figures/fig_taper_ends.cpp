/*
 * Finds, reclassifies and removes the tapers on the page that a figure line or arc links to. The
 * lookups and the removal go through LinePage, which accepts a link only when it leads to a page
 * of the figure-taper code, and then walk the records up to FigTaperPageCount. The position bits
 * in a taper's status are shared state: the first-point lookup may rewrite them, while the removal
 * and the exist check go by them as stored. Removal keeps the records packed and deletes the page
 * with its last one.
 */
#include "core/db/figures/fig_taper_ends.h"

#include <cstring>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/store/root_pages.h"

namespace {

constexpr uint32_t kBothEnds = kFigTaperAtFirst | kFigTaperAtSecond;

void* LinePage(DDMContext* ctx, const QNFigRec* line, int32_t* count) {
  *count = 0;
  if (!ctx || !line || line->taperPage == DAMPageNo{}) return nullptr;
  void* page = DAM_GetPage(ctx->dam, line->taperPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeFigTaper) return nullptr;
  *count = DAM_GetCount(ctx->dam, page);
  return page;
}

// Emptying the link first does no harm, because FigTaperPageDelete reads the number from the page
// itself.
void DeletePage(DDMContext* ctx, QNFigRec* line, void* page) {
  line->taperPage = DAMPageNo{};
  FigTaperPageDelete(ctx, page);
}

}  // namespace

// Every level-page entry naming the page is emptied: walkers then never meet
// a stale number.
void FigTaperPageDelete(DDMContext* ctx, void* page) {
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
  while (DDM_RemovePageFromLevelPage(ctx, page)) {
  }
  DAM_DeletePage(ctx->dam, no);
}

FigTaperRec* DDM_FigTaper_GetTaperData(DDMContext* ctx, const QNFigRec* line, uint32_t position) {
  int32_t n = 0;
  void* page = LinePage(ctx, line, &n);
  if (!page) return nullptr;
  n = FigTaperPageCount(ctx, page);
  for (int32_t i = 0; i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    if (position == kFigTaperAtSecond) {
      // The second point goes by the stored bit alone; no distance is measured here.
      if (t->status & kFigTaperAtSecond) return t;
      continue;
    }
    if (position != kFigTaperAtFirst) return nullptr;
    const int32_t d1 = Distance_Pnt_to_Pnt(t->padX, t->padY, line->u.ends.x1, line->u.ends.y1);
    const int32_t d2 = Distance_Pnt_to_Pnt(t->padX, t->padY, line->u.ends.x2, line->u.ends.y2);
    if (t->status & kFigTaperAtFirst) {
      // A pad exactly on the first point settles the matter, even when both ends of the line
      // coincide.
      if (d1 == 0) return t;
      // The pad sits at the second point or nearer it: the bit was wrong.
      if (d2 == 0 || d1 >= d2) {
        t->status = kFigTaperAtSecond;
        return nullptr;
      }
      return t;
    }
    if (t->status & kFigTaperAtSecond) continue;
    // Only a taper with neither bit gets here. With the pad 10 from the first point and 90 from
    // the second it is marked as first; at equal distances it stays unmarked and the search goes
    // on.
    if (d1 < d2) {
      t->status = kFigTaperAtFirst;
      return t;
    }
  }
  return nullptr;
}

int32_t DDM_FigTaper_1TaperDel(DDMContext* ctx, QNFigRec* line, uint32_t mask, void* out) {
  if (!ctx || !line || !DDM_Open_PCBInfData(ctx) || line->taperPage == DAMPageNo{}) return 0;
  int32_t count = 0;
  void* page = LinePage(ctx, line, &count);
  if (!page || count <= 0) return -1;
  count = FigTaperPageCount(ctx, page);
  if ((mask & kBothEnds) == kBothEnds) {
    // Both slots are copied whatever the count, so only the returned number of them are live
    // records.
    if (out) std::memcpy(out, FigTaperPageRecord(page, 0), sizeof(FigTaperRec) * kFigTaperSlots);
    DeletePage(ctx, line, page);
    return count;
  }
  for (int32_t i = 0; i < count; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    if (!(t->status & mask)) continue;
    if (out) std::memcpy(out, t, sizeof(FigTaperRec));
    // Closes the gap: taking record 0 of 2 moves one record down, taking record 1 moves nothing.
    if (i + 1 < count) std::memmove(t, FigTaperPageRecord(page, i + 1), sizeof(FigTaperRec) * (count - i - 1));
    DAM_SetCount(ctx->dam, page, count - 1);
    if (count - 1 < 1) DeletePage(ctx, line, page);
    return 1;
  }
  return 0;
}

QNFigRec* DDM_GetFigTaperOwnerLine(DDMContext* ctx, DAMPageNo taperPage) {
  if (!ctx || taperPage == DAMPageNo{}) return nullptr;
  QNFigRec* owner = nullptr;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* data) {
    // The walk is not cut short, so this test is what keeps the first match.
    if (owner || DAM_GetPageCode(data) != kPageCodeFigLinePage) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& r) {
      if (!owner && FigIsLineOrArc(r) && r.taperPage == taperPage) owner = &r;
    });
  });
  return owner;
}

uint32_t DDM_FigTaper_ExistCheck(DDMContext* ctx, const QNFigRec* rec, uint32_t mask) {
  if (!rec || !FigIsLineOrArc(*rec)) return 0;
  int32_t n = 0;
  void* page = LinePage(ctx, rec, &n);
  if (!page) return 0;
  for (int32_t i = 0; i < FigTaperPageCount(ctx, page); ++i)
    if (const uint32_t hit = FigTaperPageRecord(page, i)->status & mask) return hit;
  return 0;
}

uint32_t DDM_FigACTaper_ExistCheck(DDMContext*, const QNFigRec* rec, uint32_t mask) {
  return rec && (rec->status & mask) ? mask : 0;
}
