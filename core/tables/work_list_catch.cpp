// The catches of the work list: snapping a point to a corner or via of the
// signal data under edit, so the view can join new data to it.
//
// NOTES ON THE DESIGN
//
// (1) Only signal-data slots (kind 1) are searched, items in order; the first
//     item that catches ends the search. Figure-plane slots take no part.
// (2) A corner is an end of a line, rats or arc item within half its line
//     width plus 3 units of the point, or an end of one whose body the point
//     touches; it is taken only when it lies within 2 mm. Hidden levels are
//     never caught.
// (3) The pad test is the selection layer's point-in-pad check
//     (DDM_PointInPadCheck): the via row's aperture on the level's via
//     layer, round shapes by their circle, square shapes by their rectangle.
// (4) Buffers are heap blocks (MemAlloc): their item count is bounded by the
//     block's size before any item is read.
#include <algorithm>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_hit.h"
#include "core/select/pad_check.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"
#include "core/tables/work_list.h"

namespace {

constexpr int32_t kCornerReach = 200000;  // 2 mm
constexpr int32_t kCatchMargin = 3;

int64_t Distance(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// The box of two points grown by m on every side, clamped to the coordinate
// range (a grown box at the edge of the range stays a box).
LtrbRect GrownBox(FmtXY a, FmtXY b, int64_t m) {
  auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return LtrbRect{c(std::min<int64_t>(a.x, b.x) - m), c(std::max<int64_t>(a.y, b.y) + m),
                  c(std::max<int64_t>(a.x, b.x) + m), c(std::min<int64_t>(a.y, b.y) - m)};
}

int32_t ItemCount(void* buffer) {
  int32_t n;
  std::memcpy(&n, buffer, sizeof n);
  int64_t held = (int64_t(MemSize(buffer)) - int64_t(kWorkItemsAt)) / int64_t(sizeof(WorkItem));
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::max<int64_t>(held, 0)));
}

WorkItem* Items(void* buffer) { return reinterpret_cast<WorkItem*>(static_cast<char*>(buffer) + kWorkItemsAt); }

bool LevelHidden(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden) != 0;
}

// The corner test of a line (arc: first/second and centre given) item.
bool CornerCatch(DDMContext* ctx, const WorkItem& item, FmtXY* p, FmtXY e1, FmtXY e2, const FmtXY* centre,
                 int32_t radius) {
  if (LevelHidden(ctx, item.level)) return false;
  int32_t t = TLL_Get_ZLinWidth(ctx, TLL_Of(ctx), item.number) / 2 + kCatchMargin;
  if (IsSeparateRect(GrownBox(*p, *p, t), GrownBox(e1, e2, t))) return false;
  int64_t d1 = Distance(*p, e1), d2 = Distance(*p, e2);
  bool hit = d1 <= t || d2 <= t ||
             (centre ? pDL_PointOnArc_Check(&t, *p, e1, e2, *centre, radius) : pDL_PointOnLine_Check(&t, *p, e1, e2));
  if (!hit) return false;
  FmtXY nearer = d1 < d2 ? e1 : e2;
  if (std::min(d1, d2) > kCornerReach) return false;
  *p = nearer;
  return true;
}

bool ViaCatch(DDMContext* ctx, const WorkItem& item, FmtXY* p) {
  void* vias = DDM_Open_ViaTable(ctx);
  FmtXY pos = WorkItemPoint(&item, kWorkItemViaAt);
  for (int s = 0; vias && s < kViaDispSlots; ++s) {
    int16_t level = TVT_Get_QNVia_DspLevel(vias, s);
    if (level > 0 && item.number > 0 && DDM_PointInPadCheck(ctx, p->x, p->y, level, pos.x, pos.y, item.number, 0)) {
      *p = pos;
      return true;
    }
  }
  return false;
}

bool ItemCatch(DDMContext* ctx, const WorkItem& item, FmtXY* p) {
  FmtXY start = WorkItemPoint(&item, kWorkItemStartAt), end = WorkItemPoint(&item, kWorkItemEndAt);
  switch (item.type) {
    case 4:
      return ViaCatch(ctx, item, p);
    case 3:
    case 5:
      return CornerCatch(ctx, item, p, start, end, nullptr, 0);
    case 6:
    case 7: {
      FmtXY centre = WorkItemPoint(&item, kWorkItemCentreAt);
      int32_t radius;
      std::memcpy(&radius, reinterpret_cast<const char*>(&item) + kWorkItemRadiusAt, sizeof radius);
      return item.type == 6 ? CornerCatch(ctx, item, p, start, end, &centre, radius)
                            : CornerCatch(ctx, item, p, end, start, &centre, radius);
    }
    default:
      return false;
  }
}

// Calls fn for the items of every signal-data slot until it answers true;
// that item, or null.
template <typename Fn>
WorkItem* FirstItem(DDMContext* ctx, Fn fn) {
  int32_t count = WRK_GetCount(ctx);
  for (int32_t k = 1; k <= count; ++k) {
    void* buffer = WRK_GetData(ctx, k);
    if (!buffer || WRK_GetKind(ctx, k) != kWorkKindSignal) continue;
    WorkItem* items = Items(buffer);
    int32_t n = ItemCount(buffer);
    for (int32_t i = 0; i < n; ++i)
      if (fn(items[i])) return &items[i];
  }
  return nullptr;
}

}  // namespace

int WRK_Edge_Catch(DDMContext* ctx, FmtXY* point) {
  if (!point || !WRK_Open_WorkList(ctx, 0)) return 0;
  return FirstItem(ctx, [&](const WorkItem& item) { return ItemCatch(ctx, item, point); }) ? 1 : 0;
}

WorkItem* WRK_Via_Catch(DDMContext* ctx, FmtXY* point) {
  if (!point || !WRK_Open_WorkList(ctx, 0)) return nullptr;
  return FirstItem(ctx, [&](const WorkItem& item) { return item.type == 4 && ViaCatch(ctx, item, point); });
}
