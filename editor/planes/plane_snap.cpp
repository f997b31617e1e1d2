// Plane search for snapping.
#include "editor/planes/plane_snap.h"

#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"

namespace {

// Without a level table the level test is dropped and the status bits alone decide; the level is
// the page's first key.
bool Admitted(const DataPH* levels, const DataPH* page, int skip) {
  const uint32_t status = dam_Get_status_of_DataPH(page);
  if ((status & kPlanePageDeleted) || (skip && (status & kPlanePageHeld))) return false;
  return !levels || !(TLV_Get_DispSts(const_cast<DataPH*>(levels), static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1))) & 0x8000);
}

// The edge of contour 'head' that record k starts (or, as an arc centre,
// lies in): its two vertices with the contour's origin added.
bool EdgeEnds(const DataPH* page, int32_t head, int32_t k, int32_t a[2], int32_t b[2]) {
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(page)));
  const int32_t count = dam_Get_cnt_of_DataPH(page);
  // Also turns away the -1 that rec holds when the hit search gave no record.
  if (head < 0 || head >= count || k <= head) return false;
  const PzbHead& h = r[head].head;
  const int32_t last = head + h.n;
  if (last >= count || k > last) return false;
  const bool arc = r[k].pt.kind == kPzbArcCw || r[k].pt.kind == kPzbArcCcw;
  const int32_t from = arc ? k - 1 : k;
  // The last record's edge closes the contour. With head 0 and n 4, k = 4 gives vertices 4 and 1,
  // while an arc centre at k = 3 gives 2 and 4.
  const int32_t to = k == last ? head + 1 : k + 1;
  // An arc centre right after the head would take the head itself as its start, and that is no
  // vertex.
  if (from <= head) return false;
  a[0] = h.ox + r[from].pt.x, a[1] = h.oy + r[from].pt.y;
  b[0] = h.ox + r[to].pt.x, b[1] = h.oy + r[to].pt.y;
  return true;
}

}  // namespace

// One pass over the plane pages finds both the first hit of all and the first hit after the
// cursor's page. With hits on A, B and C, a cursor on B gives C and a cursor on C gives A. The
// cursor, a, b and id are written only on success.
bool PzbSnapNext(DDMContext* ctx, const int32_t p[2], FmtXY reach, int skip, EnvSearchCursor* cursor, int32_t a[2],
                 int32_t b[2], const void** id) {
  if (!cursor) return false;
  const DataPH* levels = TLV_Of(ctx);
  struct Hit {
    const DataPH* page = nullptr;
    int32_t a[2]{}, b[2]{};
  } first, next;
  bool past = false;
  for (DataPH* page = dam_NextPage(nullptr, kKindPlanes, 0, 0); page && !next.page;
       page = dam_NextPage(page, kKindPlanes, 0, 0)) {
    int32_t rec = -1;
    Hit hit;
    const int32_t head = Admitted(levels, page, skip) ? pZB_PointOnPlane(page, FmtXY{p[0], p[1]}, reach.x, reach.y, &rec) : -1;
    if (head >= 0 && EdgeEnds(page, head, rec, hit.a, hit.b)) {
      hit.page = page;
      if (!first.page) first = hit;
      if (past) next = hit;
    }
    // Set after the hit test, so the cursor's own plane is not taken as the one that follows it.
    if (cursor->page == static_cast<DAMPageNo>(dam_GetPageNo(page))) past = true;
  }
  // Comes round to the first hit when nothing follows the cursor or its page was not met; a sole
  // hit is therefore returned again on each call.
  if (!next.page) next = first;
  if (!next.page) return false;
  *cursor = EnvSearchCursor{static_cast<DAMPageNo>(dam_GetPageNo(next.page)), 0};
  *id = next.page;
  a[0] = next.a[0], a[1] = next.a[1];
  b[0] = next.b[0], b[1] = next.b[1];
  return true;
}
