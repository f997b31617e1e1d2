/*
 * Steps through the pin figure records and signal vias lying exactly on a point, one hit per call.
 * The pin search resumes from a cursor in the environment page, so a caller restarts it once and
 * then repeats it until null. The via search keeps its place in the caller's own cursor.
 */
#include "core/nets/point_searches_internal.h"

#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_figure_pages.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

namespace {

struct PinMark {
  DAMPageNo page = 0;
  int32_t index = -1;
};
PinMark g_firstHit;  // the remembered first hit of the pin point search

}  // namespace

QNFigRec* RatsPinPointSearch(DDMContext* ctx, int32_t x, int32_t y, bool restart, bool excludeHeld) {
  EnvSearchCursor* cur = ENV_GetPdppinSearchPointer(DDM_Open_EnvironTable(ctx));
  if (restart) g_firstHit = PinMark{};
  const std::vector<DAMPageNo> pages = PinFigurePageList(ctx);
  if (pages.empty()) return nullptr;
  size_t p = 0;
  int32_t i = 0;
  // A cursor page that is not in the list leaves the start at the first record of the first page.
  if (cur && !IsPagenoEmpty(cur->page))
    for (size_t k = 0; k < pages.size(); ++k)
      if (pages[k] == cur->page) p = k, i = cur->index + 1;
  const uint32_t forbidden = kFigDeleted | kFigInUse | (excludeHeld ? uint32_t(kFigHeld) : 0u);
  for (int ends = 0;;) {
    if (p >= pages.size()) {
      if (++ends == 2) return nullptr;
      p = 0, i = 0;
    }
    void* page = DAM_GetPage(ctx->dam, pages[p]);
    const int32_t n = page ? PinRecCount(ctx, page) : 0;
    for (; i < n; ++i) {
      auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
      if (!rec || (rec->status & forbidden) || rec->p.pos.x != x || rec->p.pos.y != y) continue;
      // With hits A and B and the cursor on A, a restart returns and marks B, the next call wraps
      // round to A, and the one after meets B again and ends.
      if (!restart && g_firstHit.index >= 0 && g_firstHit.page == pages[p] && g_firstHit.index == i) return nullptr;
      if (cur) *cur = EnvSearchCursor{pages[p], i};
      if (restart) g_firstHit = PinMark{pages[p], i};
      return rec;
    }
    ++p, i = 0;
  }
}

SigVia* RatsViaPointSearch(DDMContext* ctx, ViaPointCursor* cur, int32_t x, int32_t y) {
  const int32_t nets = NetListCount(ctx);
  ViaPointCursor at = *cur;
  ++at.record;
  // The second pass covers the cursor's own via too, so a lone via comes back on each call; a
  // looping caller must stop once its first hit returns.
  for (int wraps = 0; wraps < 2; ++wraps, at = ViaPointCursor{0, 0, 0}) {
    for (; at.net < nets; ++at.net, at.page = 0, at.record = 0) {
      const NetGrpData* grp = NetListGroup(ctx, at.net);
      for (; grp && at.page < grp->count && at.page < NetGrpListRoom(grp); ++at.page, at.record = 0) {
        void* page = NetGrpDataPage(ctx, grp, at.page, kPageCodeSigVia);
        for (const int32_t n = page ? SigPageCount(ctx, page) : 0; at.record < n; ++at.record) {
          auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, at.record));
          if (!via) break;
          if ((via->status & 0x7) || via->x != x || via->y != y) continue;
          *cur = at;
          return via;
        }
      }
    }
  }
  return nullptr;
}
