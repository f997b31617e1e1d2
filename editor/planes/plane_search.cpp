/*
 * Finds planes by point, box or polygon by walking the plane pages of the design. Each search
 * passes a page through the same admission test before looking at its geometry. The point searches
 * return the first page hit, while the box and polygon searches set status bits on the pages and
 * return how many they marked.
 */
#include "editor/planes/plane_search.h"

#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/edit/sel_polygon.h"
#include "editor/figure/fig_search.h"
#include "editor/planes/plane_marked.h"

namespace {

// Pages already selected or highlighted are refused, so a repeated search neither returns nor
// counts them again.
bool Admitted(DDMContext* ctx, const DataPH* p, int locks) {
  if (dam_Get_status_of_DataPH(p) & (kPlanePageDeleted | kPzbSelected | kPzbHighlighted)) return false;
  return PdlLevelOpen(ctx, static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)), locks);
}

void Mark(DataPH* p, uint32_t bits) { dam_Set_status_of_DataPH(p, dam_Get_status_of_DataPH(p) | bits); }

// The line picks' reach: the hit tests take no point as lying on a stroke at
// a reach of 0.
constexpr int32_t kReach = 1;

// Where planes overlap, the first in page order wins.
DataPH* Catch(DDMContext* ctx, int32_t x, int32_t y, int locks) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (Admitted(ctx, p, locks) && pZB_PointOnPlane(p, FmtXY{x, y}, kReach, kReach, nullptr) >= 0) return p;
  return nullptr;
}

int32_t SelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& b, uint32_t bits, int locks) {
  // Clearing comes before the walk, since Admitted would refuse planes still carrying a selected
  // or highlighted bit.
  if (clear) PzbClearStatus(bits);
  int32_t n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    // Level 0 takes planes of every level.
    if (!Admitted(ctx, p, locks) || (level && dam_Get_key_of_DataPH(p, 1) != level)) continue;
    int32_t a[4];
    dam_Get_area_of_DataPH(p, a);
    // The plane's whole area must lie inside; touching edges count, so maxx 100 admits an area
    // ending at 100 but not 101.
    if (a[0] < b.minx || a[1] < b.miny || a[2] > b.maxx || a[3] > b.maxy) continue;
    Mark(p, bits), ++n;
  }
  return n;
}

}  // namespace

DataPH* PzbCatchEditable(DDMContext* ctx, int32_t x, int32_t y) { return Catch(ctx, x, y, 1); }
DataPH* PzbCatch(DDMContext* ctx, int32_t x, int32_t y) { return Catch(ctx, x, y, 0); }

int32_t PzbSelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits) {
  return SelectBox(ctx, clear, level, box, bits, 1);
}
int32_t PzbSelectBoxSameLayer(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits) {
  return SelectBox(ctx, clear, level, box, bits, 0);
}

int32_t PzbPolygonMark(DDMContext* ctx, const FmtXY* polygon, int32_t n, uint32_t bits, int locks) {
  int32_t marked = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (!Admitted(ctx, p, locks)) continue;
    const std::vector<FmtXY> v = PzbVertices(p);
    // A plane without vertices is never marked; otherwise one vertex outside rules it out.
    bool all = !v.empty();
    for (const FmtXY& q : v) all = all && PolygonHitPoints(q.x, q.y, polygon, n);
    if (all) Mark(p, bits), ++marked;
  }
  return marked;
}
